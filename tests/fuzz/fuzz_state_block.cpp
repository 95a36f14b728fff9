// Arbitrary bytes as a state block, through QuarvelProcessor::setStateInformation.
//
// Besides crashes, hangs and memory blow-ups, it checks that a refused block changes
// nothing, and that whatever block the processor ends up with, the block it writes itself
// is accepted again and restores the same values.

#include "FuzzSupport.h"

#include "processor/InputGuard.h"
#include "processor/PluginProcessor.h"
#include "processor/StateBlockReader.h"

namespace
{
QuarvelProcessor* audioProcessor = nullptr;

juce::ValueTree currentRecord()
{
    juce::ValueTree record ("Parameters");
    audioProcessor->presetManager.createState (record, audioProcessor->presetManager.currentPresetName);
    return record;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz_support::requireThrowawayHome();
    fuzz_support::initialiseJuce();
    audioProcessor = new QuarvelProcessor();   // lives for the whole run
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > (size_t) std::numeric_limits<int>::max())
        return 0;

    const auto before = currentRecord();
    const bool accepted = StateBlockReader::isSafeToRead (data, size);

    audioProcessor->setStateInformation (data, (int) size);

    auto& engine = audioProcessor->processor;

    if (! accepted && ! fuzz_support::sameRecord (before, currentRecord()))
        fuzz_support::fail ("a refused block changed the parameters");

    if (engine.numBuckets.load() != engine.bandpassBank.bandCount.load())
        fuzz_support::fail ("numBuckets and bandCount differ");

    juce::MemoryBlock written;
    audioProcessor->getStateInformation (written);

    if (written.getSize() <= InputGuard::maxInputBytes)
    {
        if (! StateBlockReader::isSafeToRead (written.getData(), written.getSize()))
            fuzz_support::fail ("our own state block is refused");

        const auto saved = currentRecord();
        audioProcessor->setStateInformation (written.getData(), (int) written.getSize());

        if (! fuzz_support::sameRecord (saved, currentRecord()))
            fuzz_support::fail ("our own state block does not restore the same values");
    }

    engine.resetBuffersRequested.store (false);
    return 0;
}
