#include "EngineTestSupport.h"

using engine_test::expectSameAsOracle;
using engine_test::makeBlock;
using engine_test::setBandCount;
using engine_test::StereoSignal;

namespace
{
/** Waits (on the test's thread) until the analysis thread has published a set. */
bool waitForPublication (Processor& engine, int timeoutMs = 10000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! engine.newDataReady.load())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::Thread::sleep (1);
    }
    return true;
}

/** Collects what the framework logs, to see whether a thread had to be killed. */
class CapturingLogger : public juce::Logger
{
public:
    CapturingLogger() { juce::Logger::setCurrentLogger (this); }
    ~CapturingLogger() override { juce::Logger::setCurrentLogger (nullptr); }

    void logMessage (const juce::String& message) override
    {
        const juce::ScopedLock lock (messagesLock);
        messages.add (message);
    }

    bool anyContains (const juce::String& text)
    {
        const juce::ScopedLock lock (messagesLock);
        for (const auto& m : messages)
            if (m.contains (text))
                return true;
        return false;
    }

private:
    juce::CriticalSection messagesLock;
    juce::StringArray messages;
};

TEST (AnalysisThread, StartsOnlyOnce)
{
    Processor engine;
    setBandCount (engine, 2);

    ASSERT_TRUE (engine.startThread());
    ASSERT_TRUE (waitForPublication (engine));
    const auto id = engine.getThreadId();

    EXPECT_FALSE (engine.startThread());
    EXPECT_EQ (engine.getThreadId(), id);
    EXPECT_TRUE (engine.isThreadRunning());
}

TEST (AnalysisThread, HonoursAnExitRequestWithin200Milliseconds)
{
    for (int bands : { 18, 100 })
    {
        Processor engine;
        setBandCount (engine, bands);
        engine.startThread();
        ASSERT_TRUE (waitForPublication (engine));

        engine.signalThreadShouldExit();
        EXPECT_TRUE (engine.waitForThreadToExit (200)) << bands;
        EXPECT_FALSE (engine.isThreadRunning());
    }
}

TEST (AnalysisThread, DestructorStopsTheRunningThreadWithoutKillingIt)
{
    CapturingLogger log;

    {
        QuarvelProcessor processor;
        processor.processor.startThread();
        ASSERT_TRUE (waitForPublication (processor.processor));
        processor.processor.newDataReady.store (false); // keep it busy publishing
        ASSERT_TRUE (processor.processor.isThreadRunning());
    }

    // The framework force-kills a thread that misses the time-out, and says so.
    EXPECT_FALSE (log.anyContains ("killing thread"));
}

// A full queue drained by the real thread: the first pass sees the 4095 pairs newest
// first at positions 0 to 4094 and a zero at 4095, which is what the oracle sees
// after being handed the same pairs one by one.
TEST (AnalysisThread, FirstPassDrainsAFullQueueNewestFirst)
{
    for (int alreadyRead : { 0, 3000 })
    {
        SCOPED_TRACE (alreadyRead);
        QuarvelProcessor processor;
        auto& engine = processor.processor;
        setBandCount (engine, 75);
        juce::MidiBuffer midi;
        StereoSignal signal;

        // Move the queue's positions on first, so the 4095 pairs wrap around its end.
        if (alreadyRead > 0)
        {
            auto block = makeBlock (signal, alreadyRead);
            processor.processBlock (block, midi);
            engine.audioFifo.read (alreadyRead);
        }

        auto block = makeBlock (signal, 5000);
        processor.processBlock (block, midi);
        ASSERT_EQ (engine.audioFifo.getNumReady(), 4095);
        ASSERT_TRUE (engine.isPlaying.load()); // no play head

        straightforward::Analysis oracle;
        oracle.bandCount = 75;
        for (int i = 0; i < 4095; ++i)
            oracle.push (block.getSample (0, i), block.getSample (1, i));
        ASSERT_EQ (oracle.leftWindow.back(), 0.0f);

        engine.startThread();
        ASSERT_TRUE (waitForPublication (engine));
        expectSameAsOracle (engine.stereoInfoBack, oracle.pass(), true);
        EXPECT_EQ (engine.audioFifo.getNumReady(), 0);
        engine.stopThread (1000);
    }
}

// Non-finite audio through the whole road: queue, drain, pass. Once a window's worth
// of clean audio has followed, the published results are finite again.
TEST (AnalysisThread, RecoversFromNonFiniteAudio)
{
    QuarvelProcessor processor;
    auto& engine = processor.processor;
    juce::MidiBuffer midi;
    StereoSignal signal;

    engine.startThread();
    ASSERT_TRUE (waitForPublication (engine));

    juce::AudioBuffer<float> poisoned (2, 64);
    poisoned.clear();
    poisoned.setSample (0, 10, std::numeric_limits<float>::quiet_NaN());
    poisoned.setSample (1, 20, std::numeric_limits<float>::infinity());
    processor.processBlock (poisoned, midi);

    // Wait for a pass that has taken the bad pairs and published non-finite results.
    bool sawNonFinite = false;
    for (int attempt = 0; attempt < 50 && ! sawNonFinite; ++attempt)
    {
        engine.newDataReady.store (false);
        ASSERT_TRUE (waitForPublication (engine));
        sawNonFinite = ! std::isfinite (engine.stereoInfoBack.front().energy.left);
    }
    EXPECT_TRUE (sawNonFinite);

    // A window's worth of clean audio, in blocks the queue always has room for.
    for (int block = 0; block < Processor::windowSize / 512; ++block)
    {
        auto clean = makeBlock (signal, 512);
        processor.processBlock (clean, midi);
        while (engine.audioFifo.getNumReady() > 0)
            juce::Thread::sleep (1);
    }

    // The pass after the one that may still be draining sees only clean audio.
    engine.newDataReady.store (false);
    ASSERT_TRUE (waitForPublication (engine));
    engine.newDataReady.store (false);
    ASSERT_TRUE (waitForPublication (engine));

    for (const auto& band : engine.stereoInfoBack)
    {
        EXPECT_TRUE (std::isfinite (band.energy.left));
        EXPECT_TRUE (std::isfinite (band.energy.right));
        EXPECT_TRUE (std::isfinite (band.correlation));
    }
}
} // namespace
