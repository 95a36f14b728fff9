#pragma once

#include <juce_data_structures/juce_data_structures.h>

class Processor;

/**
    Moves the whole parameter block into and out of the parameter record, a "Parameters"
    tree, and keeps that record in the embedded factory set, in user preset files and in the
    processor's state block. Every operation runs on the message thread.
*/
class PresetManager
{
public:
    /** Creates the user preset folder when missing and loads the factory "Hello World". */
    explicit PresetManager (Processor& processor);

    /** Loads the preset a "N:Name" identifier names: N below 100 the factory preset called
        Name, from 100 on the file Name.preset in the presets folder. Leaves the block and
        currentPresetName as they are when nothing readable is named. Holds presetLock
        throughout. */
    void loadPreset (const juce::String& identifier);

    /** Sets the record's properties from the block, in record order, "name" from name. */
    void createState (juce::ValueTree& record, const juce::String& name);

    /** Writes the block to a user preset file named after the file; true when written.
        Only files directly inside presetsDirectory are written. */
    bool savePreset (const juce::File& file);

    /** Writes a "Parameters" record into the block; any other tree is ignored. Values are
        stored as read, without range checks. */
    void loadState (const juce::ValueTree& record);

    /** The user preset file of a preset name: the name with ".preset" directly inside
        presetsDirectory, formed by hand so that no character of the name (a leading "~"
        least of all) is read as a path. An invalid File for a name that would reach
        anywhere else, or for an empty name, which no file could be listed under. Saving
        and loading both find their file here, so every name saved loads back. */
    static juce::File presetFile (const juce::String& name);

    /** The record's XML form, as a user preset file holds it. */
    std::unique_ptr<juce::XmlElement> createPresetXml (const juce::String& name);

    /** The user preset folder: "Halvenmoor Audio/Quarvel" in the user's documents. */
    static juce::File presetsDirectory;

    juce::String currentPresetName;   // message thread
    juce::CriticalSection presetLock; // held across loadPreset; the render thread try-locks it per frame
    Processor& processor;

private:
    JUCE_DECLARE_NON_COPYABLE (PresetManager)
};
