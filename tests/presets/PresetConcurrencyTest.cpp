#include "PresetTestSupport.h"

#include <atomic>
#include <future>
#include <thread>

using namespace preset_tests;

namespace
{
using PresetConcurrency = PresetTest;

/** A record whose every value differs from the other one's, all readable off the block
    without the message thread's currentPresetName. */
juce::ValueTree recordFor (int which)
{
    const bool a = which == 0;
    juce::ValueTree r ("Parameters");
    r.setProperty ("name", a ? "A" : "B", nullptr);
    r.setProperty ("bucket", a ? 11 : 22, nullptr);
    r.setProperty ("energy", a ? -111 : -222, nullptr);
    r.setProperty ("history", a ? 111.0 : 222.0, nullptr);
    r.setProperty ("convergence", a ? 0.125 : 0.25, nullptr);
    r.setProperty ("interval", a ? 0.5 : 0.75, nullptr);
    for (int i = 0; i < 6; ++i)
        r.setProperty (juce::Identifier ("color" + juce::String (i)), a ? "ff000001" : "ff000002", nullptr);
    r.setProperty ("background", a ? "1" : "2", nullptr);
    r.setProperty ("rainbow", ! a, nullptr);
    r.setProperty ("cameraPosition", a ? -1.0 : -2.0, nullptr);
    r.setProperty ("x", a ? 1.0 : 2.0, nullptr);
    r.setProperty ("y", a ? 1.0 : 2.0, nullptr);
    r.setProperty ("z", a ? 1.0 : 2.0, nullptr);
    return r;
}

/** True when everything but the name holds the values of recordFor (which). */
bool blockHolds (Processor& p, int which)
{
    const bool a = which == 0;
    bool same = p.numBuckets.load() == (a ? 11 : 22) && p.bandpassBank.bandCount.load() == (a ? 11 : 22)
                && p.minDb.load() == (a ? -111 : -222) && p.history.load() == (a ? 111.0f : 222.0f)
                && p.convergence.load() == (a ? 0.125f : 0.25f) && p.interval.load() == (a ? 0.5f : 0.75f)
                && p.rainbow.load() == ! a && p.cameraAngle.load() == (a ? -1.0f : -2.0f);

    for (auto& c : p.cameraPosition)
        same = same && c.load() == (a ? 1.0f : 2.0f);

    const juce::ScopedLock lock (p.colourLock);
    for (auto& c : p.colours)
        same = same && c.getARGB() == (a ? 0xff000001u : 0xff000002u);

    return same && p.background.getARGB() == (a ? 1u : 2u);
}
} // namespace

TEST_F (PresetConcurrency, BufferResetIsRaisedOnlyOnceEveryValueIsInPlace)
{
    // Plays the render thread: whenever it finds the flag raised it checks the block and
    // lowers the flag, then the loader writes the other record.
    constexpr int rounds = 2000;
    std::atomic<int> expected { -1 }, mismatches { 0 }, seen { 0 };
    std::atomic<bool> stop { false };

    processor().resetBuffersRequested.store (false);

    std::thread renderer ([&]
    {
        while (! stop.load())
        {
            if (processor().resetBuffersRequested.load())
            {
                if (! blockHolds (processor(), expected.load()))
                    ++mismatches;

                processor().resetBuffersRequested.store (false);
                ++seen;
            }
        }
    });

    for (int i = 0; i < rounds; ++i)
    {
        expected.store (i % 2);
        presets().loadState (recordFor (i % 2));

        while (seen.load() <= i && renderer.joinable())
            std::this_thread::yield();
    }

    stop.store (true);
    renderer.join();

    EXPECT_EQ (seen.load(), rounds);
    EXPECT_EQ (mismatches.load(), 0);
}

TEST_F (PresetConcurrency, PresetLockIsHeldAcrossTheWholeLoad)
{
    // While a frame holds presetLock, a preset load waits for it.
    std::promise<void> frameHasLock, frameDone;
    std::thread frame ([&]
    {
        const juce::ScopedLock lock (presets().presetLock);
        frameHasLock.set_value();
        frameDone.get_future().wait();
    });
    frameHasLock.get_future().wait();

    scramble();
    const auto before = block();
    auto load = std::async (std::launch::async, [&] { presets().loadPreset ("1:Diablo"); });

    EXPECT_EQ (load.wait_for (std::chrono::milliseconds (200)), std::future_status::timeout);
    EXPECT_EQ (processor().numBuckets.load(), before.numBuckets);   // nothing written yet

    frameDone.set_value();
    frame.join();
    load.wait();
    EXPECT_EQ (presets().currentPresetName, "Diablo");

    // Held up inside the load, at the colours, the loader still holds presetLock; once
    // the load has returned, the lock is free.
    auto tryLockFromAnotherThread = [&]
    {
        return std::async (std::launch::async, [&]
        {
            const bool got = presets().presetLock.tryEnter();
            if (got)
                presets().presetLock.exit();
            return got;
        }).get();
    };

    scramble();
    processor().colourLock.enter();
    auto midLoad = std::async (std::launch::async, [&] { presets().loadPreset ("1:Sunburn"); });

    while (processor().numBuckets.load() != 75)   // the numbers before the colours are written
        std::this_thread::yield();

    EXPECT_FALSE (tryLockFromAnotherThread());
    EXPECT_FALSE (processor().resetBuffersRequested.load());

    processor().colourLock.exit();
    midLoad.wait();
    EXPECT_TRUE (processor().resetBuffersRequested.load());
    EXPECT_TRUE (tryLockFromAnotherThread());
}
