// processBlock under the RealtimeSanitizer: any allocation, lock or other blocking call
// made between __rtsan_realtime_enter() and __rtsan_realtime_exit() aborts the process.

#include <gtest/gtest.h>

#include "engine/EngineTestSupport.h"
#include "processor/PluginProcessor.h"

#include <cstdlib>

extern "C" void __rtsan_realtime_enter();
extern "C" void __rtsan_realtime_exit();

namespace
{
/** Everything in between runs as if on the audio thread. */
struct RealtimeSection
{
    RealtimeSection() { __rtsan_realtime_enter(); }
    ~RealtimeSection() { __rtsan_realtime_exit(); }
};

void fill (juce::AudioBuffer<float>& buffer, float seed)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, seed * (float) ((i * 7 + c * 3) % 19 - 9) / 9.0f);
}

// Without this the other tests would pass even if the sanitizer were not active at all.
TEST (RealtimeDeathTest, AnAllocationInsideTheSectionAborts)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    EXPECT_DEATH (
        {
            RealtimeSection section;
            auto* volatile p = std::malloc (64);
            std::free (p);
        },
        "Real-time violation");

    // Taking a lock counts as well.
    EXPECT_DEATH (
        {
            juce::CriticalSection lock;
            RealtimeSection section;
            const juce::ScopedLock scoped (lock);
        },
        "Real-time violation");

    // Outside the section the same calls are fine.
    auto* volatile p = std::malloc (64);
    std::free (p);
}

TEST (ProcessBlockRealtime, NoAllocationOrLockInAnyBlock)
{
    QuarvelProcessor processor;
    engine_test::TestPlayHead playHead;
    juce::MidiBuffer midi;

    juce::AudioBuffer<float> block (2, 512), empty (2, 0), mono (1, 256), wide (6, 128);
    fill (block, 0.5f);
    fill (mono, 0.25f);
    fill (wide, 0.75f);

    // Thousands of empty blocks, with and without a play head and a position.
    for (int n = 0; n < 3000; ++n)
    {
        playHead.hasPosition.store (n % 3 != 0);
        playHead.playing.store (n % 2 == 0);
        processor.setPlayHead (n % 5 == 0 ? nullptr : &playHead);

        RealtimeSection section;
        processor.processBlock (empty, midi);
    }

    // Real blocks until the queue is full (nobody drains it), then many more that are dropped.
    for (int n = 0; n < 200; ++n)
    {
        playHead.hasPosition.store (n % 4 != 1);
        processor.setPlayHead (n % 7 == 0 ? nullptr : &playHead);

        RealtimeSection section;
        processor.processBlock (block, midi);
        processor.processBlock (mono, midi);
        processor.processBlock (wide, midi);
    }

    EXPECT_EQ (processor.processor.audioFifo.getNumReady(), 4095);
    processor.setPlayHead (nullptr);
}

TEST (ProcessBlockRealtime, AlongsideTheRunningAnalysisThread)
{
    QuarvelProcessor processor;
    engine_test::TestPlayHead playHead;
    playHead.playing.store (true);
    processor.setPlayHead (&playHead);
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> block (2, 512);
    fill (block, 0.5f);

    processor.processor.startThread();

    for (int n = 0; n < 400; ++n)
    {
        {
            RealtimeSection section;
            processor.processBlock (block, midi);
        }

        if (n % 8 == 0)
            juce::Thread::sleep (1);
    }

    processor.processor.stopThread (1000);
    processor.setPlayHead (nullptr);
}
} // namespace
