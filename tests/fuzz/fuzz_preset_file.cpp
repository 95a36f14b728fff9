// Arbitrary bytes as the content of a user preset file, through the guarded reader and the
// preset manager's record loading; nothing is written to disk.
//
// Besides crashes, hangs and memory blow-ups, it checks that every text the guard passes
// on is parsed by the framework without error and within the depth limit, that a file
// that cannot be read changes nothing, and that a loaded preset, saved as text again,
// reads back to the same values.

#include "FuzzSupport.h"

#include "processor/InputGuard.h"
#include "processor/PluginProcessor.h"
#include "processor/PresetFileReader.h"

namespace
{
Processor* engine = nullptr;
PresetManager* presets = nullptr;

juce::ValueTree currentRecord()
{
    juce::ValueTree record ("Parameters");
    presets->createState (record, presets->currentPresetName);
    return record;
}

int depthOf (const juce::XmlElement& e)
{
    int deepest = 0;
    for (auto* child : e.getChildIterator())
        deepest = juce::jmax (deepest, depthOf (*child));
    return deepest + 1;
}

/** The guard's promise: a text it accepts goes through the framework's parser cleanly. */
void checkGuardAgainstParser (const uint8_t* data, size_t size)
{
    if (size >= 3 && data[0] == 0xef && data[1] == 0xbb && data[2] == 0xbf)
    {
        data += 3;
        size -= 3;
    }

    if (size == 0 || size > InputGuard::maxInputBytes || ! InputGuard::isStrictUtf8 (data, size))
        return;

    const auto text = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) size);
    if (! PresetFileReader::isSafeToParse (text))
        return;

    juce::XmlDocument document (text);
    const auto xml = document.getDocumentElement();

    if (xml == nullptr || document.getLastParseError().isNotEmpty())
        fuzz_support::fail ("the guard passed a text the parser rejects");

    if (depthOf (*xml) > InputGuard::maxNestingDepth)
        fuzz_support::fail ("the guard passed a text nested beyond the limit");
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz_support::requireThrowawayHome();
    fuzz_support::initialiseJuce();
    engine = new Processor();
    presets = new PresetManager (*engine);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    checkGuardAgainstParser (data, size);

    const auto before = currentRecord();
    const auto tree = PresetFileReader::readBytes (data, size);
    presets->loadState (tree);

    if (! (tree.isValid() && tree.hasType ("Parameters")))
    {
        if (! fuzz_support::sameRecord (before, currentRecord()))
            fuzz_support::fail ("a file that cannot be read changed the parameters");

        return 0;
    }

    // Save as text and read back: the same values must come back.
    const auto loaded = currentRecord();
    const auto xml = presets->createPresetXml (presets->currentPresetName);
    const auto text = xml->toString().toStdString();

    if (text.size() <= InputGuard::maxInputBytes)
    {
        const auto again = PresetFileReader::readBytes (text.data(), text.size());

        if (! again.isValid())
            fuzz_support::fail ("a saved preset cannot be read back");

        presets->loadState (again);

        if (! fuzz_support::sameRecord (loaded, currentRecord()))
            fuzz_support::fail ("a saved preset does not read back to the same values");
    }

    engine->resetBuffersRequested.store (false);
    return 0;
}
