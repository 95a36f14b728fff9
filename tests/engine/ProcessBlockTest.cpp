/*
 * Drives QuarvelProcessor's audio callback and its fixed answers from the test's own thread, with
 * the analysis thread never started. processBlock must leave its buffer bit-identical, copy
 * channels 0 and 1 as pairs into the ring formed by audioFifo and fifoBuffer, and set isPlaying
 * from the play head. drainQueue takes the analysis thread's part by reading every ready pair.
 * Further cases cover which bus layouts are accepted, the plugin's constant answers and the values
 * an engine holds right after construction.
 */
#include "EngineTestSupport.h"

using engine_test::makeBlock;
using engine_test::StereoSignal;
using engine_test::TestPlayHead;

namespace
{
// Compares bit patterns rather than using ==, so a NaN, or a zero whose sign has flipped, counts
// as a change to the audio.
bool sameSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;

    for (int c = 0; c < a.getNumChannels(); ++c)
        for (int i = 0; i < a.getNumSamples(); ++i)
            if (engine_test::bitsOf (a.getSample (c, i)) != engine_test::bitsOf (b.getSample (c, i)))
                return false;

    return true;
}

/** Takes every queued pair out of the engine's queue, oldest first (the test plays the analysis thread). */
std::vector<StereoSample> drainQueue (Processor& engine)
{
    std::vector<StereoSample> pairs;
    // read hands back the ready region as up to two runs, and the second run starts at the ring's
    // beginning when the region wraps. Reading marks the pairs as consumed, so processBlock has
    // room again afterwards.
    const auto scope = engine.audioFifo.read (engine.audioFifo.getNumReady());

    for (int i = 0; i < scope.blockSize1; ++i)
        pairs.push_back (engine.fifoBuffer[(size_t) (scope.startIndex1 + i)]);
    for (int i = 0; i < scope.blockSize2; ++i)
        pairs.push_back (engine.fifoBuffer[(size_t) (scope.startIndex2 + i)]);

    return pairs;
}

TEST (ProcessBlock, PassesAudioThroughAndQueuesUpTo4095PairsInOrder)
{
    QuarvelProcessor processor;
    juce::MidiBuffer midi;
    StereoSignal signal;

    auto block = makeBlock (signal, 3000);
    const auto firstInput = block;
    processor.processBlock (block, midi);
    EXPECT_TRUE (sameSamples (block, firstInput));
    EXPECT_EQ (processor.processor.audioFifo.getNumReady(), 3000);

    auto overflow = makeBlock (signal, 2000);
    const auto secondInput = overflow;
    processor.processBlock (overflow, midi);
    EXPECT_TRUE (sameSamples (overflow, secondInput));
    // The ring has 4096 slots but holds at most 4095 ready pairs. Only 1095 of this block's 2000
    // pairs fit, since 3000 + 1095 = 4095.
    EXPECT_EQ (processor.processor.audioFifo.getNumReady(), 4095);

    // Once full, every further pair is dropped and the audio still passes unchanged.
    auto dropped = makeBlock (signal, 512);
    const auto droppedInput = dropped;
    processor.processBlock (dropped, midi);
    EXPECT_TRUE (sameSamples (dropped, droppedInput));
    EXPECT_TRUE (midi.isEmpty());

    // The queue holds the whole first block and then the first 1095 pairs of the overflow block.
    // Pair i therefore maps to sample i of the first block, or to sample i − 3000 of the second.
    const auto pairs = drainQueue (processor.processor);
    ASSERT_EQ (pairs.size(), 4095u);
    for (int i = 0; i < 4095; ++i)
    {
        const auto& source = i < 3000 ? firstInput : secondInput;
        const int index = i < 3000 ? i : i - 3000;
        ASSERT_EQ (engine_test::bitsOf (pairs[(size_t) i].left), engine_test::bitsOf (source.getSample (0, index))) << i;
        ASSERT_EQ (engine_test::bitsOf (pairs[(size_t) i].right), engine_test::bitsOf (source.getSample (1, index))) << i;
    }

    // Room again: the next block's pairs follow, across the end of the ring.
    auto next = makeBlock (signal, 100);
    processor.processBlock (next, midi);
    // Both positions stand at 4095 after the full drain. These 100 pairs fill slot 4095 and then
    // slots 0 to 98, and drainQueue joins the two runs in order.
    const auto more = drainQueue (processor.processor);
    ASSERT_EQ (more.size(), 100u);
    EXPECT_EQ (more.front().left, next.getSample (0, 0));
    EXPECT_EQ (more.back().right, next.getSample (1, 99));
}

TEST (ProcessBlock, TransportFlagFollowsThePlayHead)
{
    QuarvelProcessor processor;
    juce::MidiBuffer midi;
    TestPlayHead playHead;

    struct Step
    {
        const char* what;
        bool attach, hasPosition, playing;
        bool expected;
    };

    // With no play head the flag becomes true. A play head that gives a position copies that
    // position's playing state. A play head that gives no position leaves the previous value in
    // place, so some expectations depend on the step before.
    const Step steps[] = {
        { "no play head", false, false, false, true },
        { "stopped position", true, true, false, false },
        { "no position keeps false", true, false, true, false },
        { "playing position", true, true, true, true },
        { "no position keeps true", true, false, false, true },
        { "stopped again", true, true, false, false },
        { "no play head again", false, false, false, true },
    };

    // Empty blocks are included because the flag is updated even when there are no samples to
    // queue.
    for (int numSamples : { 0, 64 })
    {
        // The previous round ends with true, so this reset makes the first step's true come from
        // processBlock itself.
        processor.processor.isPlaying.store (false);

        for (const auto& step : steps)
        {
            playHead.hasPosition.store (step.hasPosition);
            playHead.playing.store (step.playing);
            // Only the play head's pointer is stored, so the atomics set above are read during
            // this step's block.
            processor.setPlayHead (step.attach ? &playHead : nullptr);

            juce::AudioBuffer<float> block (2, numSamples);
            block.clear();
            processor.processBlock (block, midi);
            EXPECT_EQ (processor.processor.isPlaying.load(), step.expected) << step.what << ", " << numSamples << " samples";
        }
    }

    // playHead is declared after processor and is destroyed first, so the processor is left
    // holding no pointer to it.
    processor.setPlayHead (nullptr);
}

TEST (ProcessBlock, ZeroSamplesOrFewerThanTwoChannelsOnlySetTheTransportFlag)
{
    struct Case
    {
        int channels, samples;
    };

    // Each case lacks either samples or a second channel. None may queue a pair or touch the
    // buffer. With no play head attached, isPlaying must still turn true.
    for (const auto& c : { Case { 2, 0 }, Case { 1, 256 }, Case { 0, 256 }, Case { 1, 0 } })
    {
        QuarvelProcessor processor;
        juce::MidiBuffer midi;
        StereoSignal signal;
        processor.processor.isPlaying.store (false);

        // makeBlock writes channel 0 whenever it has samples, so the zero-channel buffer is built
        // directly.
        auto block = c.channels > 0 ? makeBlock (signal, c.samples, c.channels) : juce::AudioBuffer<float> (0, c.samples);
        const auto input = block;
        processor.processBlock (block, midi);

        EXPECT_TRUE (processor.processor.isPlaying.load()) << c.channels << "x" << c.samples;
        EXPECT_EQ (processor.processor.audioFifo.getNumReady(), 0) << c.channels << "x" << c.samples;
        EXPECT_TRUE (sameSamples (block, input));
    }
}

TEST (ProcessBlock, ExtraChannelsAreIgnoredAndLeftAlone)
{
    QuarvelProcessor processor;
    juce::MidiBuffer midi;
    StereoSignal signal;

    // makeBlock puts 0.25 on channel 2 and 0.375 on channel 3. Only channels 0 and 1 reach the
    // queue, and all four channels must come back unchanged.
    auto block = makeBlock (signal, 10, 4);
    const auto input = block;
    processor.processBlock (block, midi);

    EXPECT_TRUE (sameSamples (block, input));
    const auto pairs = drainQueue (processor.processor);
    ASSERT_EQ (pairs.size(), 10u);
    EXPECT_EQ (pairs[3].left, input.getSample (0, 3));
    EXPECT_EQ (pairs[3].right, input.getSample (1, 3));
}

TEST (ProcessBlock, PrepareToPlayStoresTheSampleRateOnly)
{
    QuarvelProcessor processor;
    // Preparing stores the rate and builds no filters. Releasing then leaves the stored rate as it
    // was.
    processor.prepareToPlay (48000.0, 512);
    EXPECT_EQ (processor.processor.bandpassBank.sampleRate.load(), 48000.0);
    EXPECT_TRUE (processor.processor.bandpassBank.filters.empty());
    processor.releaseResources();
    EXPECT_EQ (processor.processor.bandpassBank.sampleRate.load(), 48000.0);
}

TEST (BusesLayout, OnlyTheFirstInputBusDecides)
{
    using Set = juce::AudioChannelSet;

    struct Case
    {
        const char* what;
        juce::Array<Set> inputs, outputs;
        bool accepted;
    };

    // A layout is accepted exactly when the first input bus is stereo. Later input buses and every
    // output layout, including none, make no difference, and a layout with no input bus is
    // refused.
    const Case cases[] = {
        { "stereo in, stereo out", { Set::stereo() }, { Set::stereo() }, true },
        { "stereo in, mono out", { Set::stereo() }, { Set::mono() }, true },
        { "stereo in, no outputs", { Set::stereo() }, {}, true },
        { "stereo in, 5.1 out", { Set::stereo() }, { Set::create5point1() }, true },
        { "stereo then mono in", { Set::stereo(), Set::mono() }, { Set::stereo() }, true },
        { "mono in", { Set::mono() }, { Set::stereo() }, false },
        { "disabled input", { Set::disabled() }, { Set::stereo() }, false },
        { "5.1 in", { Set::create5point1() }, { Set::stereo() }, false },
        { "quadraphonic in", { Set::quadraphonic() }, { Set::stereo() }, false },
        { "mono then stereo in", { Set::mono(), Set::stereo() }, { Set::stereo() }, false },
        { "no input buses", {}, { Set::stereo() }, false },
        { "no buses at all", {}, {}, false },
    };

    QuarvelProcessor processor;

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses = c.inputs;
        layout.outputBuses = c.outputs;
        EXPECT_EQ (processor.isBusesLayoutSupported (layout), c.accepted) << c.what;
    }
}

TEST (QuarvelProcessorBasics, FixedAnswersAndConstruction)
{
    QuarvelProcessor processor;

    EXPECT_EQ (processor.getName(), juce::String ("Orbisk"));
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_TRUE (processor.getProgramName (0).isEmpty());

    // There is one fixed program, so switching to program 3 or renaming program 0 changes nothing
    // that can be read back.
    processor.setCurrentProgram (3);
    processor.changeProgramName (0, "Renamed");
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_TRUE (processor.getProgramName (0).isEmpty());
    EXPECT_TRUE (processor.getParameters().isEmpty());

    EXPECT_EQ (processor.editorWidth, 849);
    EXPECT_EQ (processor.editorHeight, 542);
    EXPECT_EQ ((int) processor.selectedColour.getValue(), 0);
    // The colour choice is held as an int, so the test checks its type as well as its value.
    EXPECT_TRUE (processor.selectedColour.getValue().isInt());

    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), juce::String ("Input"));
    EXPECT_EQ (processor.getBus (false, 0)->getName(), juce::String ("Output"));
    EXPECT_EQ (processor.getBus (true, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (processor.getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (processor.getBus (true, 0)->isEnabled());
    EXPECT_TRUE (processor.getBus (false, 0)->isEnabled());

    // The engine is built but not running; the start-up preset has set the band count.
    EXPECT_FALSE (processor.processor.isThreadRunning());
    EXPECT_EQ (processor.processor.getThreadName(), juce::String ("Processor"));
    // A bare Processor starts with 18 and 0 in these two fields, so equal values here mean both
    // were written.
    EXPECT_EQ (processor.processor.numBuckets.load(), processor.processor.bandpassBank.bandCount.load());
    EXPECT_EQ (processor.processor.bandpassBank.sampleRate.load(), 44100.0);
    EXPECT_FALSE (processor.processor.newDataReady.load());
    EXPECT_FALSE (processor.processor.isPlaying.load());
    // The ring's total size is 4096, one more than the 4095 pairs it can report ready.
    EXPECT_EQ (processor.processor.audioFifo.getTotalSize(), 4096);
    EXPECT_EQ (processor.processor.audioFifo.getNumReady(), 0);
}

TEST (EngineConstruction, ParameterBlockStartValues)
{
    Processor engine;

    // numBuckets and bandCount start apart, at 18 and 0. A count of 0 builds no filters, which is
    // why the tests set both fields through setBandCount.
    EXPECT_EQ (engine.numBuckets.load(), 18);
    EXPECT_EQ (engine.bandpassBank.bandCount.load(), 0);
    EXPECT_EQ (engine.bandpassBank.sampleRate.load(), 44100.0);
    EXPECT_TRUE (engine.bandpassBank.filters.empty());
    EXPECT_EQ (engine.minDb.load(), -121);
    EXPECT_EQ (engine.convergence.load(), 0.078f);
    EXPECT_EQ (engine.history.load(), 44.0f);
    EXPECT_EQ (engine.interval.load(), 0.1f);
    EXPECT_FALSE (engine.rainbow.load());
    EXPECT_FALSE (engine.isPlaying.load());
    EXPECT_FALSE (engine.newDataReady.load());
    EXPECT_FALSE (engine.resetBuffersRequested.load());
    EXPECT_EQ (engine.cameraAngle.load(), 0.0f);
    EXPECT_EQ ((double) engine.defaultCameraPosition[0], 0.0);
    // The floats are widened to double exactly, so these literals pin the stored values bit for
    // bit.
    EXPECT_EQ ((double) engine.defaultCameraPosition[1], 1.33840298652648926);
    EXPECT_EQ ((double) engine.defaultCameraPosition[2], 0.48046898841857910);

    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (engine.cameraPosition[(size_t) i].load(), 0.1f);
        EXPECT_EQ (engine.currentCameraPosition[(size_t) i].load(), 0.0f);
    }

    {
        // The background and palette are read under colourLock, and every entry starts as ARGB 0.
        const juce::ScopedLock lock (engine.colourLock);
        EXPECT_EQ (engine.background.getARGB(), 0u);
        for (const auto& c : engine.colours)
            EXPECT_EQ (c.getARGB(), 0u);
    }

    EXPECT_TRUE (engine.stereoInfoBack.empty());
    EXPECT_TRUE (engine.stereoInfoFront.empty());
    EXPECT_TRUE (engine.buckets.left.empty());
    EXPECT_TRUE (engine.buckets.right.empty());
    // Every slot of the ring starts as a pair of zeros.
    for (const auto& pair : engine.fifoBuffer)
    {
        EXPECT_EQ (pair.left, 0.0f);
        EXPECT_EQ (pair.right, 0.0f);
    }
}
} // namespace
