// The real analysis thread over several passes in a row. The thread is held each time
// its drain looks at the queue, so the test knows exactly which pairs every pass took,
// and feeds the plain reference the same pairs: every pass must then agree with it bit
// for bit, which only holds if the windows and filter states carry over correctly.

#include "EngineTestSupport.h"

#include <vector>

using engine_test::expectSameAsOracle;
using engine_test::expectSameBuckets;
using engine_test::makeBlock;
using engine_test::setBandCount;
using engine_test::StereoSignal;

namespace
{
/** Holds the analysis thread at every look of its drain at the queue until the test
    lets it go on. While the thread is held, the test may queue audio, read what the
    last pass left behind or ask the thread to exit. */
class QueueGate
{
public:
    explicit QueueGate (Processor& e) : engine (e)
    {
        engine.beforeQueueCheck = [this]
        {
            if (open.load())
                return;

            held.signal();
            resume.wait();
        };
    }

    ~QueueGate()
    {
        open.store (true);
        resume.signal();
        engine.stopThread (1000);
        engine.beforeQueueCheck = nullptr;
    }

    /** Waits until the thread is held at a look at the queue. */
    bool waitUntilHeld (int timeoutMs = 10000) { return held.wait (timeoutMs); }

    /** Lets the held thread look at the queue. */
    void letGo() { resume.signal(); }

private:
    Processor& engine;
    juce::WaitableEvent held, resume;
    std::atomic<bool> open { false };
};

/** Whether a read of everything now queued runs across the end of the queue's storage. */
bool queuedPairsWrap (juce::AbstractFifo& fifo)
{
    int start1, size1, start2, size2;
    fifo.prepareToRead (fifo.getNumReady(), start1, size1, start2, size2);
    return size1 > 0 && size2 > 0;
}

/** The processor with 75 bands, its thread held by a gate, and the reference beside it. */
class AnalysisThreadPasses : public ::testing::Test
{
protected:
    AnalysisThreadPasses()
    {
        setBandCount (engine, 75);
        oracle.bandCount = 75;
    }

    /** Queues `count` pairs through the audio thread's writer and hands the reference the same pairs. */
    void queue (int count)
    {
        juce::MidiBuffer midi;
        auto block = makeBlock (signal, count);
        processor.processBlock (block, midi);

        for (int i = 0; i < count; ++i)
            oracle.push (block.getSample (0, i), block.getSample (1, i));
    }

    QuarvelProcessor processor;
    Processor& engine = processor.processor;
    QueueGate gate { engine }; // goes before the processor, stopping the thread
    straightforward::Analysis oracle;
    StereoSignal signal;
};

TEST_F (AnalysisThreadPasses, EveryPassMatchesTheReferenceFedTheSamePairs)
{
    // For each pass, the batches queued at its successive looks at the queue; the drain
    // ends at the first look that finds the queue empty.
    const std::vector<std::vector<int>> passes {
        { 1000 },             // less than a window: the older positions still hold zeros
        {},                   // no new audio: only the filter states move on
        { 3500 },             // runs across the end of the queue's storage
        { 4095, 4095, 1500 }, // more than two windows' worth while one drain runs
        { 17 },
    };

    engine.startThread();
    ASSERT_TRUE (gate.waitUntilHeld());

    for (size_t p = 0; p < passes.size(); ++p)
    {
        SCOPED_TRACE (testing::Message() << "pass " << p);

        for (int count : passes[p])
        {
            ASSERT_EQ (engine.audioFifo.getNumReady(), 0);
            queue (count);
            ASSERT_EQ (engine.audioFifo.getNumReady(), count);
            if (p == 2)
            {
                ASSERT_TRUE (queuedPairsWrap (engine.audioFifo));
            }

            gate.letGo();
            ASSERT_TRUE (gate.waitUntilHeld());
        }

        // The queue is empty now: the drain ends, the pass runs and publishes, and the
        // thread comes back at the first look of the next pass.
        gate.letGo();
        ASSERT_TRUE (gate.waitUntilHeld());

        ASSERT_TRUE (engine.isPlaying.load()); // no play head
        ASSERT_TRUE (engine.newDataReady.load());
        expectSameAsOracle (engine.stereoInfoBack, oracle.pass(), true);
        expectSameBuckets (engine.buckets, oracle);
        engine.newDataReady.store (false);
    }
}

// The request comes while the drain still takes pairs: the drain stops, but the pass
// still runs over what it took, publishes and pauses before the thread returns.
TEST_F (AnalysisThreadPasses, AnExitRequestDuringTheDrainStillPublishesThatPass)
{
    engine.startThread();

    // A first pass, so the last one starts from windows and filters with a history.
    ASSERT_TRUE (gate.waitUntilHeld());
    queue (2000);
    gate.letGo();
    ASSERT_TRUE (gate.waitUntilHeld());
    gate.letGo();
    ASSERT_TRUE (gate.waitUntilHeld());
    oracle.pass();
    engine.newDataReady.store (false);

    // The last pass: one batch, then at the next look one more pair and the request.
    queue (1500);
    gate.letGo();
    ASSERT_TRUE (gate.waitUntilHeld());
    queue (1);
    const auto askedAt = juce::Time::getMillisecondCounterHiRes();
    engine.signalThreadShouldExit();
    gate.letGo();

    // Had the drain gone on, the thread would now be held at another look.
    ASSERT_TRUE (engine.waitForThreadToExit (5000));
    const auto elapsedMs = juce::Time::getMillisecondCounterHiRes() - askedAt;
    EXPECT_FALSE (gate.waitUntilHeld (0));

    ASSERT_TRUE (engine.newDataReady.load());
    expectSameAsOracle (engine.stereoInfoBack, oracle.pass(), true);
    EXPECT_EQ (engine.audioFifo.getNumReady(), 0);
    EXPECT_GE (elapsedMs, 16.0) << "the pass must still pause before the thread returns";
}
} // namespace
