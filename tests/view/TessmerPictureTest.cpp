#include <gtest/gtest.h>

#include "ViewFixture.h"

#include <cmath>
#include <limits>

using namespace view_testing;

namespace
{
constexpr juce::uint32 backgroundRGB = 0x142850;

/** Puts the engine aside and hands the view one fixed result set, drawn from then on. */
void feed (Processor& p, const std::vector<Processor::StereoInformation>& results)
{
    p.stopThread (2000);
    p.stereoInfoBack = results;
    p.newDataReady.store (true);
}

std::vector<Processor::StereoInformation> bands (int count, float correlation)
{
    // Levels from the floor (-120 dB, mean square 1e-6) up to 0 dB, lowest band lowest.
    std::vector<Processor::StereoInformation> results ((size_t) count);
    for (int i = 0; i < count; ++i)
    {
        const float db = -120.0f + 120.0f * (float) i / (float) (count - 1);
        const float meanSquare = std::pow (10.0f, db / 20.0f);
        results[(size_t) i].energy = { meanSquare, meanSquare };
        results[(size_t) i].correlation = correlation;
    }
    return results;
}

/** A head-on camera four units in front of the picture plane, white lines on a dark blue. */
void plainScene (Processor& p, float history, float interval)
{
    p.stopThread (2000);
    p.cameraAngle.store (0.0f);
    p.cameraPosition[0].store (0.0f);
    p.cameraPosition[1].store (0.0f);
    p.cameraPosition[2].store (4.0f);
    p.minDb.store (-120);
    p.history.store (history);
    p.interval.store (interval);
    p.isPlaying.store (false);

    const juce::ScopedLock lock (p.colourLock);
    p.background = juce::Colour (0xff000000 | backgroundRGB);
    p.colours.fill (juce::Colours::white);
}

/** Screen column of world point (x, 0, z) seen head-on from (0, 0, 4): an independent
    perspective with a 30 degree vertical field of view. */
float screenColumn (float x, float z, float width, float height)
{
    const double aspect = (double) width / (double) height;
    const double focal = 1.0 / std::tan (15.0 * M_PI / 180.0);
    const double ndc = (x * focal / aspect) / (4.0 - z);
    return (float) ((ndc + 1.0) * 0.5 * width);
}

struct Picture
{
    std::vector<juce::uint32> pixels;
    int width = 0, height = 0;

    juce::uint32 at (int x, int y) const { return pixels[(size_t) (y * width + x)]; }
    int brightness (int x, int y) const { return (int) ((at (x, y) >> 8) & 0xff); } // green: 0 in the background
    bool isBackground (int x, int y) const { return at (x, y) == backgroundRGB; }

    /** The brightest green in columns [x0, x1] of row y. */
    int peak (int x0, int x1, int y) const
    {
        int best = 0;
        for (int x = std::max (0, x0); x <= std::min (width - 1, x1); ++x)
            best = std::max (best, brightness (x, y));
        return best;
    }
};

Picture read (ScreenRig& rig)
{
    Picture p;
    p.pixels = rig.readPicture (p.width, p.height);
    return p;
}
} // namespace

TEST (TessmerPicture, NoBandsShowsTheBackgroundOnly)
{
    ScreenRig rig;
    rig.show();
    plainScene (rig.block(), 44.0f, 0.1f);
    feed (rig.block(), {});
    ASSERT_TRUE (rig.waitForFrames (5));

    const auto picture = read (rig);
    ASSERT_EQ (picture.width, 608);
    ASSERT_EQ (picture.height, 462);

    for (int y = 0; y < picture.height; y += 7)
        for (int x = 0; x < picture.width; x += 7)
            ASSERT_TRUE (picture.isBackground (x, y)) << x << ", " << y << ": " << juce::String::toHexString ((int) picture.at (x, y));
}

TEST (TessmerPicture, FullyCorrelatedBandsStandOnTheCentreLine)
{
    ScreenRig rig;
    rig.show();
    plainScene (rig.block(), 44.0f, 0.1f);
    feed (rig.block(), bands (75, 1.0f));
    ASSERT_TRUE (rig.waitForFrames (120)); // smoothing at 0.5 per frame, then a full ring

    const auto picture = read (rig);
    const int centre = picture.width / 2; // x = 0 seen head-on
    int onCentre = 0;

    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (! picture.isBackground (x, y))
            {
                ASSERT_LE (std::abs (x - centre), 3) << "drawn off the centre line at " << x << ", " << y;
                ++onCentre;
            }

    // The line runs from the floor to the top of the picture plane.
    EXPECT_GT (onCentre, 200);
    EXPECT_GT (picture.peak (centre - 2, centre + 1, picture.height / 2), 200);
}

TEST (TessmerPicture, AntiCorrelatedBandsDrawTheTwoLinesAtTheEdges)
{
    ScreenRig rig;
    rig.show();
    plainScene (rig.block(), 44.0f, 0.1f);
    feed (rig.block(), bands (75, -1.0f));
    ASSERT_TRUE (rig.waitForFrames (120));

    const auto picture = read (rig);
    const float w = (float) picture.width, h = (float) picture.height;
    const int row = picture.height / 2;

    // The newest layer lies in the picture plane: X = -1 and X = 1.
    const int left = (int) std::lround (screenColumn (-1.0f, 0.0f, w, h));
    const int right = (int) std::lround (screenColumn (1.0f, 0.0f, w, h));
    EXPECT_GT (picture.peak (left - 2, left + 2, row), 200) << "left line near column " << left;
    EXPECT_GT (picture.peak (right - 2, right + 2, row), 200) << "right line near column " << right;

    // The oldest layer (4.3 deep) still lies well outside the middle, which stays empty.
    const int oldest = (int) std::lround (screenColumn (1.0f, -4.3f, w, h));
    ASSERT_GT (oldest, picture.width / 2 + 60);
    for (int y = 0; y < picture.height; ++y)
        for (int x = picture.width - oldest + 8; x < oldest - 8; ++x)
            ASSERT_TRUE (picture.isBackground (x, y)) << x << ", " << y;
}

TEST (TessmerPicture, OlderLayersRecedeAndFade)
{
    ScreenRig rig;
    rig.show();
    plainScene (rig.block(), 4.0f, 1.0f); // four layers one unit apart
    feed (rig.block(), bands (75, -1.0f));
    ASSERT_TRUE (rig.waitForFrames (60));

    const auto picture = read (rig);
    const float w = (float) picture.width, h = (float) picture.height;
    const int row = picture.height / 2;

    // Layer k has opacity 1 - k/4 over the background's green of 40.
    int previous = 256;
    for (int k = 0; k < 4; ++k)
    {
        const int column = (int) std::lround (screenColumn (1.0f, -(float) k, w, h));
        const int peak = picture.peak (column - 2, column + 2, row);
        const float alpha = 1.0f - (float) k / 4.0f;
        const int expected = (int) std::lround (255.0f * alpha + 40.0f * (1.0f - alpha));

        EXPECT_NEAR (peak, expected, 20) << "layer " << k << " at column " << column;
        EXPECT_LT (peak, previous) << "layer " << k;
        previous = peak;

        // and mirrored on the left
        const int mirrored = picture.peak (picture.width - 1 - column - 2, picture.width - 1 - column + 2, row);
        EXPECT_NEAR (mirrored, expected, 20) << "left layer " << k;
    }
}

TEST (TessmerPicture, HandEditedBlocksDrawWithinTheBuffers)
{
    ScreenRig rig;
    rig.show();

    struct Case
    {
        float history;
        int bandCount;
    };

    for (auto c : { Case { 1.0e9f, 75 }, Case { std::numeric_limits<float>::quiet_NaN(), 75 },
                    Case { -5.0f, 75 }, Case { std::numeric_limits<float>::infinity(), 100 },
                    Case { 44.0f, 5000 }, Case { 1500.0f, 1024 }, Case { 44.0f, 75 } })
    {
        plainScene (rig.block(), c.history, 0.1f);
        feed (rig.block(), bands (c.bandCount, 1.0f));
        ASSERT_TRUE (rig.waitForFrames (20)) << c.history << " with " << c.bandCount << " bands";

        // Something sensible is drawn (or, without a usable history, just the background).
        const auto picture = read (rig);
        const int centre = picture.width / 2;
        const bool drawsLayers = c.history > 0.0f;
        EXPECT_EQ (picture.peak (centre - 2, centre + 1, picture.height / 2) > 100, drawsLayers)
            << c.history << " with " << c.bandCount << " bands";
        EXPECT_TRUE (picture.isBackground (10, 10));
    }
}

TEST (TessmerPicture, FramesGoOnWhileAPresetLoadHoldsTheLock)
{
    ScreenRig rig;
    rig.show();
    ASSERT_TRUE (rig.waitForFrames (2));

    const juce::ScopedLock busy (rig.audioProcessor.presetManager.presetLock);
    EXPECT_TRUE (rig.waitForFrames (10));
}
