#include "processor/PresetManager.h"

#include "processor/PluginProcessor.h"

#include <BinaryData.h>

juce::File PresetManager::presetsDirectory = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                                                 .getChildFile ("Halvenmoor Audio")
                                                 .getChildFile ("Quarvel");

PresetManager::PresetManager (Processor& p) : processor (p)
{
    presetsDirectory.createDirectory();
    loadPreset ("1:Hello World");
}

void PresetManager::loadPreset (const juce::String& identifier)
{
    const juce::ScopedLock lock (presetLock);

    if (! identifier.containsChar (':'))
        return;

    const auto name = identifier.fromFirstOccurrenceOf (":", false, false);
    if (name.isEmpty())
        return;

    const int number = identifier.upToFirstOccurrenceOf (":", false, false).getIntValue();

    if (number < 100)
    {
        const auto factory = juce::ValueTree::fromXml (juce::String::fromUTF8 (BinaryData::FactoryPresets_xml,
                                                                              BinaryData::FactoryPresets_xmlSize));
        const auto child = factory.getChildWithProperty ("name", name);
        if (child.isValid())
            loadState (child);
        return;
    }

    const auto file = presetsDirectory.getChildFile (name + ".preset");
    if (! file.existsAsFile())
        return;

    if (auto xml = juce::XmlDocument::parse (file))
        loadState (juce::ValueTree::fromXml (*xml));
}

void PresetManager::loadState (const juce::ValueTree& record)
{
    if (! record.isValid() || ! record.hasType ("Parameters"))
        return;

    const int buckets = juce::roundToInt ((double) record["bucket"]);
    processor.numBuckets.store (buckets);
    processor.bandpassBank.bandCount.store (buckets);
    processor.minDb.store (juce::roundToInt ((double) record["energy"]));
    processor.history.store ((float) (double) record["history"]);
    processor.convergence.store ((float) (double) record["convergence"]);
    processor.interval.store ((float) (double) record["interval"]);

    {
        const juce::ScopedLock colours (processor.colourLock);
        for (int i = 0; i < 6; ++i)
            processor.colours[(size_t) i] = juce::Colour::fromString (record["color" + juce::String (i)].toString());
        processor.background = juce::Colour::fromString (record["background"].toString());
    }

    processor.rainbow.store ((bool) record["rainbow"]);
    processor.cameraAngle.store ((float) (double) record["cameraPosition"]);
    processor.cameraPosition[0].store ((float) (double) record["x"]);
    processor.cameraPosition[1].store ((float) (double) record["y"]);
    processor.cameraPosition[2].store ((float) (double) record["z"]);
    currentPresetName = record["name"].toString();
    processor.resetBuffersRequested.store (true);
}

void PresetManager::createState (juce::ValueTree& record, const juce::String& name)
{
    record.setProperty ("name", name, nullptr);
    record.setProperty ("bucket", processor.numBuckets.load(), nullptr);
    record.setProperty ("energy", processor.minDb.load(), nullptr);
    record.setProperty ("history", (double) processor.history.load(), nullptr);
    record.setProperty ("convergence", (double) processor.convergence.load(), nullptr);
    record.setProperty ("interval", (double) processor.interval.load(), nullptr);

    {
        const juce::ScopedLock colours (processor.colourLock);
        for (int i = 0; i < 6; ++i)
            record.setProperty ("color" + juce::String (i), processor.colours[(size_t) i].toString(), nullptr);
        record.setProperty ("background", processor.background.toString(), nullptr);
    }

    record.setProperty ("rainbow", processor.rainbow.load(), nullptr);
    record.setProperty ("cameraPosition", (double) processor.cameraAngle.load(), nullptr);
    record.setProperty ("x", (double) processor.cameraPosition[0].load(), nullptr);
    record.setProperty ("y", (double) processor.cameraPosition[1].load(), nullptr);
    record.setProperty ("z", (double) processor.cameraPosition[2].load(), nullptr);
}

bool PresetManager::savePreset (const juce::File& file)
{
    juce::ValueTree tree ("Parameters");
    createState (tree, file.getFileNameWithoutExtension());

    if (auto xml = tree.createXml())
        return xml->writeTo (file, {});

    return false;
}
