// The engine's threads running together as in the application: an audio thread
// calling processBlock, the analysis thread, and a render-side consumer of the
// hand-over. These are meant to run under ThreadSanitizer as well.

#include "EngineTestSupport.h"

#include <chrono>
#include <functional>
#include <thread>

using engine_test::makeBlock;
using engine_test::setBandCount;
using engine_test::StereoSignal;
using engine_test::TestPlayHead;

namespace
{
/** What the consumer saw over its frames. */
struct Observed
{
    int setsTaken = 0;
    int badSizes = 0;
    int nonFinite = 0;
    int correlationNotOne = 0;
    int framesDrawn = 0;
};

class Rig
{
public:
    explicit Rig (TestPlayHead* playHead)
    {
        processor.setPlayHead (playHead);
        processor.prepareToPlay (48000.0, 512);
    }

    ~Rig()
    {
        stop();
        processor.setPlayHead (nullptr);
    }

    void start (std::function<void (int block)> beforeBlock = {})
    {
        processor.processor.startThread();

        audio = std::thread ([this, beforeBlock]
        {
            StereoSignal signal;
            juce::MidiBuffer midi;
            auto block = makeBlock (signal, 512);

            for (int n = 0; ! quit.load(); ++n)
            {
                if (beforeBlock)
                    beforeBlock (n);
                processor.processBlock (block, midi);
                std::this_thread::sleep_for (std::chrono::milliseconds (2));
            }
        });

        render = std::thread ([this]
        {
            auto& engine = processor.processor;

            while (! quit.load())
            {
                // One frame: draw a copy of the front set, then swap in a ready set.
                const auto drawn = engine.stereoInfoFront;
                check (drawn);

                if (engine.newDataReady.load())
                {
                    std::swap (engine.stereoInfoBack, engine.stereoInfoFront);
                    engine.newDataReady.store (false);
                    ++seen.setsTaken;
                    setsTaken.store (seen.setsTaken);
                }

                ++seen.framesDrawn;
                std::this_thread::sleep_for (std::chrono::milliseconds (5));
            }
        });
    }

    void stop()
    {
        quit.store (true);
        if (audio.joinable())
            audio.join();
        if (render.joinable())
            render.join();
    }

    /** Waits until the consumer has taken `count` sets (or a generous time-out passes). */
    bool waitForSets (int count)
    {
        for (int i = 0; i < 3000 && setsTaken.load() < count; ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        return setsTaken.load() >= count;
    }

    int taken() const { return setsTaken.load(); }

    QuarvelProcessor processor;
    std::atomic<bool> expectOnlyOnes { false };
    Observed seen; // render thread only until stop()

private:
    void check (const std::vector<Processor::StereoInformation>& set)
    {
        if (set.empty())
            return;

        if (set.size() != 18 && set.size() != 75)
            ++seen.badSizes;

        for (const auto& band : set)
        {
            if (! (std::isfinite (band.energy.left) && std::isfinite (band.energy.right) && std::isfinite (band.correlation)))
                ++seen.nonFinite;
            if (expectOnlyOnes.load() && band.correlation != 1.0f)
                ++seen.correlationNotOne;
        }
    }

    std::atomic<bool> quit { false };
    std::atomic<int> setsTaken { 0 };
    std::thread audio, render;
};

TEST (Threading, AudioAnalysisAndRenderRunTogether)
{
    TestPlayHead playHead;
    playHead.playing.store (true);
    Rig rig (&playHead);

    // The audio thread toggles the transport now and then, as a host would.
    rig.start ([&playHead] (int block) { playHead.playing.store ((block / 20) % 2 == 0); });
    ASSERT_TRUE (rig.waitForSets (3));

    // The message thread changes the band count and the device rate meanwhile.
    for (int count : { 18, 75, 18 })
    {
        setBandCount (rig.processor.processor, count);
        rig.processor.prepareToPlay (count == 18 ? 44100.0 : 48000.0, 512);
        ASSERT_TRUE (rig.waitForSets (rig.taken() + 3));
    }

    rig.stop();
    EXPECT_GE (rig.seen.setsTaken, 12);
    EXPECT_EQ (rig.seen.badSizes, 0);
    EXPECT_EQ (rig.seen.nonFinite, 0);
    EXPECT_GT (rig.seen.framesDrawn, rig.seen.setsTaken);
}

TEST (Threading, StoppedTransportPublishesOnlyOnesWhileAudioFlows)
{
    TestPlayHead playHead;
    playHead.playing.store (false);
    Rig rig (&playHead);
    rig.expectOnlyOnes.store (true);

    rig.start();
    ASSERT_TRUE (rig.waitForSets (8));

    rig.stop();
    EXPECT_EQ (rig.seen.correlationNotOne, 0);
    EXPECT_EQ (rig.seen.nonFinite, 0);
}

TEST (Threading, ProcessorGoesAwayWhileItsThreadsRun)
{
    for (int round = 0; round < 3; ++round)
    {
        TestPlayHead playHead;
        Rig rig (&playHead);
        rig.start();
        ASSERT_TRUE (rig.waitForSets (1));
        // The rig stops the audio and render threads, then the processor stops the analysis thread.
    }
}
} // namespace
