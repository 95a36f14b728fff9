/*
 * Implements the per-frame arithmetic of the stereo image. horizontalTargets() and
 * verticalTarget() turn a band's correlation and energy into pixel targets, smoothTowards() eases
 * the band's stored point towards them, and planeX() and planeY() map the result onto the picture
 * plane. The ring helpers choose which history slot each layer shows, the layer helpers fade older
 * layers, and the matrix builders write into arrays the caller owns.
 */
#include "view/FrameMath.h"

#include <algorithm>
#include <cmath>

namespace frame
{
HorizontalTargets horizontalTargets (float correlation, float width)
{
    // e runs from 0 at correlation -1 to 2 at correlation 1, so p = e*e/8 runs from 0 to 0.5 and
    // right = width*(1-p); correlation 0 gives 0.125*width and 0.875*width.
    const float e = correlation < -1.0f ? 0.0f : std::min (correlation, 1.0f) + 1.0f;
    const float p = ((e * e * 0.5f - 1.0f) + 1.0f) * 0.25f;

    return { width * p, width * (1.5f - (p + 0.5f)) };
}

float verticalTarget (float energy, int minDb, float height)
{
    const float floorDb = (float) minDb;
    // Example with minDb -60 and height 300: energy 0.1 gives -20 dB and a target of 300 -
    // 40*300/60 = 100; energy 0 gives minus infinity, limited to the floor, so 300.
    const float d = 20.0f * std::log10 (energy);
    const float limited = d < floorDb ? floorDb : std::min (d, 0.0f);

    return height + (limited - floorDb) * (0.0f - height) / (0.0f - floorDb);
}

void smoothTowards (CartesianCoordinates<float>& point, float xLeft, float yLeft,
                    float xRight, float yRight, float rate)
{
    auto step = [rate] (CartesianCoordinates<float>::Triple& t, float target)
    {
        t.rate = rate;

        if (std::isfinite (target))
            t.target = target;

        // From 0 towards 100 at rate 0.2 this gives 20, then 36, then 48.8.
        t.current = (t.target - t.current) * t.rate + t.current;
    };

    step (point.xLeft, xLeft);
    step (point.yLeft, yLeft);
    step (point.xRight, xRight);
    step (point.yRight, yRight);
}

float planeX (float x, float width)
{
    return 2.0f * x / width - 1.0f;
}

float planeY (float y, float height)
{
    return 2.0f * (height - y) / height - 1.0f;
}

juce::Colour bandColour (int band, int numBands, bool rainbow, const std::array<juce::Colour, 6>& colours)
{
    if (rainbow)
    {
        if (numBands <= 1)
            return juce::Colour::fromHSV (281.0f / 360.0f, 1.0f, 1.0f, 1.0f);

        // With 11 bands the step is 28.1 degrees: band 0 gets hue 281 and band 10 gets (10 -
        // 8.5)*28.1 = 42.15.
        const float step = 281.0f / (float) (numBands - 1);
        const float hue = ((float) (numBands - 1) - 0.85f * (float) band) * step / 360.0f;
        return juce::Colour::fromHSV (hue, 1.0f, 1.0f, 1.0f);
    }

    // For a band below numBands, segment stays in 0 to 4, so segment + 1 is at most the sixth
    // colour; with fewer than 6 bands q is 0 and t stays 0.
    const int segment = (5 * band) / numBands;
    const int q = numBands / 6;
    const float t = q == 0 ? 0.0f : (float) (band % (q + 1)) / (float) q;

    const auto& from = colours[(size_t) segment];
    const auto& to = colours[(size_t) segment + 1];

    auto mix = [t] (float a, float b) { return a + (b - a) * t; };

    return juce::Colour::fromFloatRGBA (mix (from.getFloatRed(), to.getFloatRed()),
                                        mix (from.getFloatGreen(), to.getFloatGreen()),
                                        mix (from.getFloatBlue(), to.getFloatBlue()),
                                        0.0f);
}

void viewMatrix (float cameraAngle, bool invertCamera, const float eye[3], float forward[3], float m[16])
{
    const float theta = cameraAngle * 0.017453292f;
    forward[1] = std::sin (theta);
    forward[2] = invertCamera ? std::cos (theta) : -std::cos (theta);

    const float fx = forward[0], fy = forward[1], fz = forward[2];

    // s = normalise (f x up), with up = (0, 1, 0)
    float sx = -fz, sy = 0.0f, sz = fx;
    const float length = std::sqrt (sx * sx + sy * sy + sz * sz);

    if (length > 0.0f)
    {
        sx /= length;
        sy /= length;
        sz /= length;
    }
    else
    {
        sx = 1.0f; // looking straight up or down: any sideways axis will do
    }

    // u = s x f
    const float ux = sy * fz - sz * fy;
    const float uy = sz * fx - sx * fz;
    const float uz = sx * fy - sy * fx;

    // Only twelve entries are written; m[3], m[7], m[11] and m[15] keep what the caller's array
    // held.
    m[0] = sx;  m[4] = sy;  m[8] = sz;
    m[1] = ux;  m[5] = uy;  m[9] = uz;
    m[2] = -fx; m[6] = -fy; m[10] = -fz;
    m[12] = -(sx * eye[0] + sy * eye[1] + sz * eye[2]);
    m[13] = -(ux * eye[0] + uy * eye[1] + uz * eye[2]);
    m[14] = fx * eye[0] + fy * eye[1] + fz * eye[2];
}

void projectionMatrix (float aspect, float m[16])
{
    std::fill (m, m + 16, 0.0f);
    m[0] = 1.0f / (aspect * 0.2679492f);
    m[5] = 3.7320508f;
    m[10] = -1.0002f;
    m[11] = -1.0f;
    m[14] = -0.20002f;
    m[15] = 0.0f;
}

float drawableHistory (float history, int bands, int vertexCapacity)
{
    if (! (history > 0.0f))
        return 0.0f;

    const int slots = bands > 0 ? vertexCapacity / bands : vertexCapacity;
    return std::min (history, (float) slots);
}

int wrapStartPos (int startPos, float history)
{
    return (float) startPos >= history ? 0 : startPos;
}

int previousRing (int ring, float history)
{
    // With history 10, ring 0 steps back to slot 9; with history 9.5 it steps to 8.
    return ring <= 0 ? (int) (history - 1.0f) : ring - 1;
}

float layerAlpha (int layer, float history)
{
    return std::max (0.0f, 1.0f - (float) layer / history);
}

float layerLineWidth (int layer, float history, bool invertLineThickness)
{
    const float share = 0.5f * (float) layer / history;
    return invertLineThickness ? share : 2.0f - share;
}
} // namespace frame
