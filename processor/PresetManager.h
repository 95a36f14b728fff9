#pragma once

#include <juce_data_structures/juce_data_structures.h>

class Processor;

/**
    Moves the whole parameter block into and out of a "Parameters" record, and keeps that
    record in the embedded factory set, in user preset files and in the state block.
    Message thread only.
*/
class PresetManager
{
public:
    explicit PresetManager (Processor& processor);

    /** Loads "N:Name": below 100 the factory preset called Name, from 100 on the user file
        Name.preset. Leaves everything as it is when nothing readable is named. */
    void loadPreset (const juce::String& identifier);

    void createState (juce::ValueTree& record, const juce::String& name);
    bool savePreset (const juce::File& file);
    void loadState (const juce::ValueTree& record);

    static juce::File presetsDirectory;

    juce::String currentPresetName;
    juce::CriticalSection presetLock;
    Processor& processor;

private:
    JUCE_DECLARE_NON_COPYABLE (PresetManager)
};
