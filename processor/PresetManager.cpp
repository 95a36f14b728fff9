#include "processor/PresetManager.h"

#include "processor/PluginProcessor.h"
#include "processor/PresetFileReader.h"
#include "processor/RecordValueReader.h"

#include <BinaryData.h>

#include <cmath>
#include <limits>

juce::File PresetManager::presetsDirectory = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                                                 .getChildFile ("Halvenmoor Audio")
                                                 .getChildFile ("Quarvel");

namespace
{
/** The number before the colon of a preset identifier: leading blanks, an optional sign,
    then decimal digits up to the first other character; no digits reads 0. Saturates at the
    ends of the int range instead of wrapping, so a long number still counts as large. */
int readIdentifierNumber (const juce::String& text) noexcept
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    bool negative = false;

    if (*p == '-' || *p == '+')
    {
        negative = (*p == '-');
        ++p;
    }

    constexpr juce::int64 limit = (juce::int64) std::numeric_limits<int>::max() + 1;
    juce::int64 value = 0;

    for (; p.isDigit(); ++p)
        value = juce::jmin (limit, value * 10 + (juce::int64) (*p - '0'));

    if (negative)
        return (int) -value;   // -limit is the smallest int

    return (int) juce::jmin (value, limit - 1);
}

juce::String colourKey (int index)
{
    return "color" + juce::String (index);
}
} // namespace

PresetManager::PresetManager (Processor& p) : processor (p)
{
    presetsDirectory.createDirectory();   // a failure shows up later as a failed save
    loadPreset ("1:Hello World");
}

void PresetManager::loadPreset (const juce::String& identifier)
{
    const juce::ScopedLock lock (presetLock);

    const int colon = identifier.indexOfChar (':');
    if (colon < 0)
        return;

    const auto name = identifier.substring (colon + 1);
    if (name.isEmpty())
        return;

    if (readIdentifierNumber (identifier.substring (0, colon)) < 100)
    {
        // Parsed afresh every time: nothing of the set is kept between loads.
        const auto factory = juce::ValueTree::fromXml (juce::String::fromUTF8 (BinaryData::FactoryPresets_xml,
                                                                              BinaryData::FactoryPresets_xmlSize));
        const auto preset = factory.getChildWithProperty ("name", name);

        if (preset.isValid())
            loadState (preset);

        return;
    }

    // The name comes from the selector, but the identifier is only text: a name that would
    // resolve outside the presets folder ("../x", "/x", "a/b") names nothing.
    const auto file = presetFile (name);

    if (! file.existsAsFile())
        return;

    loadState (PresetFileReader::readFile (file));
}

juce::File PresetManager::presetFile (const juce::String& name)
{
    if (name.isEmpty())
        return {};

    const juce::File file (presetsDirectory.getFullPathName() + juce::File::getSeparatorString() + name + ".preset");

    // Only a separator in the name can lead elsewhere: into a sub-folder, or with "..",
    // which the path reading folds away, out of this one.
    if (file.getParentDirectory() != presetsDirectory)
        return {};

    return file;
}

void PresetManager::loadState (const juce::ValueTree& record)
{
    if (! record.isValid() || ! record.hasType ("Parameters"))
        return;

    using namespace RecordValueReader;

    const int buckets = roundToInt (readNumber (record["bucket"]));
    processor.numBuckets.store (buckets);
    processor.bandpassBank.bandCount.store (buckets);

    processor.minDb.store (roundToInt (readNumber (record["energy"])));
    processor.history.store (narrowToFloat (readNumber (record["history"])));
    processor.convergence.store (narrowToFloat (readNumber (record["convergence"])));
    processor.interval.store (narrowToFloat (readNumber (record["interval"])));

    {
        const juce::ScopedLock colourScope (processor.colourLock);

        for (int i = 0; i < 6; ++i)
            processor.colours[(size_t) i] = juce::Colour::fromString (readText (record[juce::Identifier (colourKey (i))]));

        processor.background = juce::Colour::fromString (readText (record["background"]));
    }

    processor.rainbow.store (readBoolean (record["rainbow"]));
    processor.cameraAngle.store (narrowToFloat (readNumber (record["cameraPosition"])));
    processor.cameraPosition[0].store (narrowToFloat (readNumber (record["x"])));
    processor.cameraPosition[1].store (narrowToFloat (readNumber (record["y"])));
    processor.cameraPosition[2].store (narrowToFloat (readNumber (record["z"])));

    currentPresetName = readText (record["name"]);

    // Last of all: the render thread rebuilds its buffers as soon as it sees this, and must
    // find every value above already in place.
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
        const juce::ScopedLock colourScope (processor.colourLock);

        for (int i = 0; i < 6; ++i)
            record.setProperty (juce::Identifier (colourKey (i)), processor.colours[(size_t) i].toString(), nullptr);

        record.setProperty ("background", processor.background.toString(), nullptr);
    }

    record.setProperty ("rainbow", processor.rainbow.load(), nullptr);
    record.setProperty ("cameraPosition", (double) processor.cameraAngle.load(), nullptr);
    record.setProperty ("x", (double) processor.cameraPosition[0].load(), nullptr);
    record.setProperty ("y", (double) processor.cameraPosition[1].load(), nullptr);
    record.setProperty ("z", (double) processor.cameraPosition[2].load(), nullptr);
}

std::unique_ptr<juce::XmlElement> PresetManager::createPresetXml (const juce::String& name)
{
    juce::ValueTree record ("Parameters");
    createState (record, name);

    // The framework's text of a double is undefined for NaN (it converts it to int on the
    // way). A NaN can only have come in from a file or block, so write it back as "nan",
    // which reads as NaN again.
    for (int i = 0; i < record.getNumProperties(); ++i)
    {
        const auto key = record.getPropertyName (i);
        const auto& value = record[key];

        if (value.isDouble() && std::isnan ((double) value))
            record.setProperty (key, "nan", nullptr);
    }

    return record.createXml();
}

bool PresetManager::savePreset (const juce::File& file)
{
    // Never write anywhere but the presets folder itself; the framework's writer puts its
    // temporary file beside the target and then moves it over the target whole.
    if (file.getParentDirectory() != presetsDirectory)
        return false;

    const auto xml = createPresetXml (file.getFileNameWithoutExtension());
    return xml != nullptr && xml->writeTo (file, {});
}
