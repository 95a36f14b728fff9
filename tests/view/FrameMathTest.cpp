#include <gtest/gtest.h>

#include "view/FrameMath.h"

#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr float W = 608.0f;
constexpr float H = 462.0f;

struct RGB
{
    int r, g, b;
};

void expectRGB (juce::Colour c, RGB expected, const char* what)
{
    EXPECT_EQ ((int) c.getRed(), expected.r) << what;
    EXPECT_EQ ((int) c.getGreen(), expected.g) << what;
    EXPECT_EQ ((int) c.getBlue(), expected.b) << what;
}
} // namespace

TEST (FrameMath, CorrelationPlacesBothChannelsMirrored)
{
    // e = c + 1, p = e^2 / 8; left at W p, right at W (1 - p).
    struct Case
    {
        float correlation, leftX, rightX;
    };

    for (auto c : std::vector<Case> { { 1.0f, 0.0f, 0.0f },
                                      { 0.0f, -0.75f, 0.75f },
                                      { -1.0f, -1.0f, 1.0f },
                                      { 3.5f, 0.0f, 0.0f },      // above 1 counts as 1
                                      { -7.0f, -1.0f, 1.0f } })  // below -1 counts as -1
    {
        const auto t = frame::horizontalTargets (c.correlation, W);
        EXPECT_FLOAT_EQ (frame::planeX (t.left, W), c.leftX) << c.correlation;
        EXPECT_FLOAT_EQ (frame::planeX (t.right, W), c.rightX) << c.correlation;
    }

    // Exact pixel targets for correlation 0: 608 / 8 and 608 - 76.
    const auto zero = frame::horizontalTargets (0.0f, W);
    EXPECT_EQ (zero.left, 76.0f);
    EXPECT_EQ (zero.right, 532.0f);
}

TEST (FrameMath, LevelMapsBetweenFloorAndZeroDecibels)
{
    // Zero energy (log of 0 is minus infinity) lies on the floor, 0 dB and above at the top.
    EXPECT_EQ (frame::planeY (frame::verticalTarget (0.0f, -120, H), H), -1.0f);
    EXPECT_EQ (frame::planeY (frame::verticalTarget (1.0f, -120, H), H), 1.0f);
    EXPECT_EQ (frame::planeY (frame::verticalTarget (4.0f, -120, H), H), 1.0f);
    EXPECT_EQ (frame::planeY (frame::verticalTarget (1.0e-20f, -120, H), H), -1.0f);

    // The level is 20 log10 of the mean square, so 1e-3 is -60 dB: with a floor of -120 that
    // is half way, pixel 231, Y = 0. (1e-3 has no exact float, hence the small tolerance.)
    EXPECT_NEAR (frame::verticalTarget (1.0e-3f, -120, H), 231.0f, 1.0e-3f);
    EXPECT_NEAR (frame::planeY (frame::verticalTarget (1.0e-3f, -120, H), H), 0.0f, 1.0e-5f);
}

TEST (FrameMath, SmoothingCoversItsRateOfTheDistanceAndSurvivesBadTargets)
{
    CartesianCoordinates<float> point; // a new band starts at the top-left corner
    EXPECT_EQ (frame::planeX (point.xLeft.current, W), -1.0f);
    EXPECT_EQ (frame::planeY (point.yLeft.current, H), 1.0f);
    EXPECT_EQ (point.xRight.rate, 0.2f);

    frame::smoothTowards (point, 100.0f, 200.0f, 300.0f, 400.0f, 0.5f);
    EXPECT_EQ (point.xLeft.current, 50.0f);
    EXPECT_EQ (point.yLeft.current, 100.0f);
    EXPECT_EQ (point.xRight.current, 150.0f);
    EXPECT_EQ (point.yRight.current, 200.0f);
    EXPECT_EQ (point.yRight.rate, 0.5f);

    // A NaN target (e.g. a NaN correlation) must not poison the point for good.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    frame::smoothTowards (point, nan, nan, nan, nan, 0.5f);
    EXPECT_EQ (point.xLeft.current, 75.0f);
    frame::smoothTowards (point, 0.0f, 200.0f, 300.0f, 400.0f, 0.5f);
    EXPECT_EQ (point.xLeft.current, 37.5f);

    // A floor of 0 dB leaves no range to map into: the earlier target stays.
    EXPECT_FALSE (std::isfinite (frame::verticalTarget (0.5f, 0, H)));
}

TEST (FrameMath, ViewMatrixLooksAlongTheTilt)
{
    const float eye[3] = { 0.25f, 1.5f, 2.0f };

    {
        float forward[3] = { 0.0f, 0.0f, 0.0f };
        float m[16] = {};
        frame::viewMatrix (0.0f, false, eye, forward, m);

        // Tilt 0: a pure translation by -eye.
        const float expected[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -0.25f, -1.5f, -2.0f, 0 };
        for (int i : { 0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14 })
            EXPECT_EQ (m[i], expected[i]) << "entry " << i;

        EXPECT_EQ (forward[1], 0.0f);
        EXPECT_EQ (forward[2], -1.0f);
    }

    {
        float forward[3] = { 0.0f, 0.0f, 0.0f };
        float m[16] = {};
        m[3] = m[7] = m[11] = 0.0f;
        m[15] = 1.0f;
        frame::viewMatrix (-30.0f, false, eye, forward, m);

        // f = (0, sin -30, -cos 30), s = (1, 0, 0), u = s x f = (0, cos 30, -1/2).
        const double c = std::cos (30.0 * M_PI / 180.0), h = 0.5;
        const double expected[16] = { 1, 0, 0, 0,
                                      0, c, h, 0,
                                      0, -h, c, 0,
                                      -0.25, -(c * 1.5 - h * 2.0), -h * 1.5 - c * 2.0, 1 };
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR (m[i], expected[i], 2.0e-6) << "entry " << i;

        EXPECT_NEAR (forward[1], -0.5, 1.0e-6);
        EXPECT_NEAR (forward[2], -c, 1.0e-6);
    }

    {
        float forward[3] = { 0.0f, 0.0f, 0.0f };
        float m[16] = {};
        frame::viewMatrix (0.0f, true, eye, forward, m); // inverted: looking along +z
        EXPECT_EQ (forward[2], 1.0f);
        EXPECT_EQ (m[10], -1.0f);
        EXPECT_EQ (m[0], -1.0f);
    }
}

TEST (FrameMath, ProjectionIsThirtyDegreesNearTenthFarThousand)
{
    float m[16];
    const float aspect = W / H;
    frame::projectionMatrix (aspect, m);

    const double tan15 = std::tan (15.0 * M_PI / 180.0);
    const double nearPlane = 0.1, farPlane = 1000.0;

    EXPECT_NEAR (m[0], 1.0 / (aspect * tan15), 1.0e-5);
    EXPECT_NEAR (m[5], 1.0 / tan15, 1.0e-6);
    EXPECT_NEAR (m[10], -(farPlane + nearPlane) / (farPlane - nearPlane), 1.0e-6);
    EXPECT_EQ (m[11], -1.0f);
    EXPECT_NEAR (m[14], -2.0 * farPlane * nearPlane / (farPlane - nearPlane), 1.0e-6);
    EXPECT_EQ (m[5], 3.7320508f);
    EXPECT_EQ (m[10], -1.0002f);
    EXPECT_EQ (m[14], -0.20002f);

    for (int i : { 1, 2, 3, 4, 6, 7, 8, 9, 12, 13, 15 })
        EXPECT_EQ (m[i], 0.0f) << "entry " << i;
}

TEST (FrameMath, GradientRunsOverTheSixColours)
{
    // Channels chosen so that twelfths land on whole 8-bit values.
    const std::array<juce::Colour, 6> colours { juce::Colour (0xff000000), juce::Colour (0xff0c1824),
                                                juce::Colour (0xff84909c), juce::Colour (0xff102030),
                                                juce::Colour (0xff405060), juce::Colour (0xffa0b0c0) };

    // 75 bands: q = 12, segment = i / 15, fraction (i mod 13) / 12.
    for (int i = 0; i <= 12; ++i)
        expectRGB (frame::bandColour (i, 75, false, colours), { i, 2 * i, 3 * i }, "bands 0 to 12");

    expectRGB (frame::bandColour (13, 75, false, colours), { 0, 0, 0 }, "band 13 restarts at t = 0");
    expectRGB (frame::bandColour (14, 75, false, colours), { 1, 2, 3 }, "band 14 at t = 1/12");
    expectRGB (frame::bandColour (15, 75, false, colours), { 32, 44, 56 }, "band 15: segment 1 at t = 2/12");

    // Fewer than six bands: no fraction, band i takes colours[5 i / N] exactly.
    expectRGB (frame::bandColour (0, 2, false, colours), { 0, 0, 0 }, "2 bands, band 0");
    expectRGB (frame::bandColour (1, 2, false, colours), { 0x84, 0x90, 0x9c }, "2 bands, band 1");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (frame::bandColour (i, 5, false, colours).getARGB() & 0xffffff,
                   colours[(size_t) i].getARGB() & 0xffffff) << "5 bands, band " << i;

    // Six bands: q = 1, segments 0 0 1 2 3 4, fractions 0 1 0 1 0 1.
    const int sixBands[6] = { 0, 1, 1, 3, 3, 5 };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (frame::bandColour (i, 6, false, colours).getARGB() & 0xffffff,
                   colours[(size_t) sixBands[i]].getARGB() & 0xffffff) << "6 bands, band " << i;
}

TEST (FrameMath, RainbowFallsFrom281Degrees)
{
    const std::array<juce::Colour, 6> colours {};

    // Hue 281 degrees at full saturation and value: (41/60 of 255, 0, 255).
    expectRGB (frame::bandColour (0, 75, true, colours), { 174, 0, 255 }, "band 0 of 75");
    // 0.15 x 281 = 42.15 degrees: (255, 42.15/60 of 255, 0).
    expectRGB (frame::bandColour (74, 75, true, colours), { 255, 179, 0 }, "band 74 of 75");
    // (74 - 0.85 x 37) x 281/74 = 161.575 degrees: (0, 255, 41.575/60 of 255).
    expectRGB (frame::bandColour (37, 75, true, colours), { 0, 255, 177 }, "band 37 of 75");
    expectRGB (frame::bandColour (0, 2, true, colours), { 174, 0, 255 }, "band 0 of 2");
    expectRGB (frame::bandColour (1, 2, true, colours), { 255, 179, 0 }, "band 1 of 2");
    expectRGB (frame::bandColour (0, 1, true, colours), { 174, 0, 255 }, "a single band");
}

TEST (FrameMath, RingShowsTheNewestSlotFirstAndWraps)
{
    // History 44, the frame writing slot 5: layers show 5 4 3 2 1 0 43 42 ... 6.
    std::vector<int> expected;
    for (int s = 5; s >= 0; --s)
        expected.push_back (s);
    for (int s = 43; s >= 6; --s)
        expected.push_back (s);

    std::vector<int> shown;
    int ring = frame::wrapStartPos (5, 44.0f);
    for (int k = 0; (float) k < 44.0f; ++k)
    {
        shown.push_back (ring);
        ring = frame::previousRing (ring, 44.0f);
    }
    EXPECT_EQ (shown, expected);

    EXPECT_EQ (frame::wrapStartPos (43, 44.0f), 43);
    EXPECT_EQ (frame::wrapStartPos (44, 44.0f), 0);
    EXPECT_EQ (frame::wrapStartPos (700, 500.0f), 0); // history lowered below the ring position
    EXPECT_EQ (frame::wrapStartPos (0, 0.0f), 0);     // history 0 writes slot 0 every frame
    EXPECT_EQ (frame::wrapStartPos (1, 0.0f), 0);

    EXPECT_EQ (frame::layerAlpha (0, 44.0f), 1.0f);
    EXPECT_EQ (frame::layerAlpha (22, 44.0f), 0.5f);
    EXPECT_EQ (frame::layerLineWidth (0, 44.0f, false), 2.0f);
    EXPECT_EQ (frame::layerLineWidth (22, 44.0f, false), 1.75f);
    EXPECT_EQ (frame::layerLineWidth (0, 44.0f, true), 0.0f);
    EXPECT_EQ (frame::layerLineWidth (22, 44.0f, true), 0.25f);
}

TEST (FrameMath, HandEditedHistoryNeverReachesPastTheBuffers)
{
    constexpr int capacity = 100000;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    struct Case
    {
        float history;
        int bands;
        float drawable;
    };

    for (auto c : std::vector<Case> { { 44.0f, 75, 44.0f },
                                      { 1000.0f, 100, 1000.0f },
                                      { 1500.0f, 75, 1333.0f },
                                      { 1.0e9f, 75, 1333.0f },
                                      { inf, 100, 1000.0f },
                                      { 44.0f, 5000, 20.0f },
                                      { 1000.0f, 1024, 97.0f },
                                      { 0.0f, 75, 0.0f },
                                      { -3.0f, 75, 0.0f },
                                      { nan, 75, 0.0f } })
    {
        const float h = frame::drawableHistory (c.history, c.bands, capacity);
        EXPECT_EQ (h, c.drawable) << c.history << " with " << c.bands << " bands";

        // Every slot the ring can write (startPos below h after the wrap) or show ends inside the buffer.
        int highest = 0;
        for (int startPos = 0; startPos < 2000; ++startPos)
        {
            int ring = frame::wrapStartPos (startPos, h);
            highest = std::max (highest, ring);

            for (int k = 0; (float) k < h; ++k)
            {
                ring = frame::previousRing (ring, h);
                highest = std::max (highest, ring);
            }
        }

        EXPECT_LE ((long) (highest + 1) * c.bands, (long) capacity) << c.history << " with " << c.bands << " bands";
    }
}
