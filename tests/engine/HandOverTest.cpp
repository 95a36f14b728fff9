#include "EngineTestSupport.h"

using engine_test::feed;
using engine_test::setBandCount;
using engine_test::StereoSignal;

namespace
{
using Set = std::vector<Processor::StereoInformation>;

/** The render side of the hand-over, once per frame: draw a copy of the front set,
    then swap in the back set if one is ready. Returns the copy the frame draws. */
Set renderFrame (Processor& engine)
{
    Set drawn = engine.stereoInfoFront;

    if (engine.newDataReady.load())
    {
        std::swap (engine.stereoInfoBack, engine.stereoInfoFront);
        engine.newDataReady.store (false);
    }

    return drawn;
}

void pass (Processor& engine, const straightforward::Analysis& windows)
{
    const std::vector<float> left (windows.leftWindow.begin(), windows.leftWindow.end());
    const std::vector<float> right (windows.rightWindow.begin(), windows.rightWindow.end());
    engine.analyseWindows (left.data(), right.data());
}

bool sameSet (const Set& a, const Set& b)
{
    if (a.size() != b.size())
        return false;

    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].energy.left != b[i].energy.left || a[i].energy.right != b[i].energy.right
            || a[i].correlation != b[i].correlation)
            return false;

    return true;
}

TEST (HandOver, APassThatFindsTheFlagSetLeavesTheBackSetUntouched)
{
    Processor engine;
    setBandCount (engine, 18);
    engine.isPlaying.store (true);

    Set sentinel (3);
    sentinel[1].energy = { 0.5f, 0.25f };
    sentinel[2].correlation = -2.0f;
    engine.stereoInfoBack = sentinel;
    engine.newDataReady.store (true);

    straightforward::Analysis windows;
    StereoSignal signal;
    feed (windows, signal, 4096);
    pass (engine, windows);

    EXPECT_TRUE (sameSet (engine.stereoInfoBack, sentinel));
    EXPECT_TRUE (engine.newDataReady.load());
    EXPECT_EQ (engine.buckets.left.size(), 18u); // the results were computed all the same
}

TEST (HandOver, ASetIsDrawnFromTheFrameAfterItIsSwappedIn)
{
    Processor engine;
    setBandCount (engine, 18);
    engine.isPlaying.store (true);

    straightforward::Analysis windows;
    StereoSignal signal;

    // Before the first publication the front set is empty: a frame draws no band.
    EXPECT_TRUE (renderFrame (engine).empty());

    feed (windows, signal, 4096);
    pass (engine, windows);
    const Set first = engine.stereoInfoBack;
    ASSERT_EQ (first.size(), 18u);

    EXPECT_TRUE (renderFrame (engine).empty()); // swaps the first set in
    EXPECT_TRUE (sameSet (renderFrame (engine), first));

    // Frames paused: the next pass publishes, the ones after it are dropped whole.
    feed (windows, signal, 500);
    pass (engine, windows);
    const Set second = engine.stereoInfoBack;
    feed (windows, signal, 500);
    pass (engine, windows);
    pass (engine, windows);
    ASSERT_FALSE (sameSet (second, first));

    EXPECT_TRUE (sameSet (renderFrame (engine), first));  // swaps the second set in
    EXPECT_TRUE (sameSet (renderFrame (engine), second)); // nothing newer was kept
    EXPECT_FALSE (engine.newDataReady.load());

    feed (windows, signal, 500);
    pass (engine, windows);
    const Set third = engine.stereoInfoBack;
    EXPECT_FALSE (sameSet (third, second));
    renderFrame (engine);
    EXPECT_TRUE (sameSet (renderFrame (engine), third));
}
} // namespace
