#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/**
    Smoothing state of one band: four triples, the left point's x and y, then the right
    point's. Units are view pixels, x from the left edge and y from the top edge down.
*/
template <typename ValueType>
struct CartesianCoordinates
{
    struct Triple
    {
        ValueType current = 0;
        ValueType target = 0;
        ValueType rate = ValueType (0.2);
    };

    Triple xLeft, yLeft, xRight, yRight;
};

/**
    The arithmetic of one frame of the stereo image: where a band's points go, how they are
    smoothed and coloured, where the camera looks from, and which ring slot each history
    layer shows. Plain functions without any GL call, run on the render thread.
*/
namespace frame
{
/** A band's two horizontal targets in view pixels: the left channel's point and its mirror. */
struct HorizontalTargets
{
    float left = 0.0f;
    float right = 0.0f;
};

/** Correlation 1 puts both points in the middle, -1 at the two edges; out-of-range values are limited. */
HorizontalTargets horizontalTargets (float correlation, float width);

/** Maps a mean-square energy linearly in decibels from [minDb, 0] onto [height, 0] pixels. */
float verticalTarget (float energy, int minDb, float height);

/** Moves each triple's current value towards its target by its rate. A target that is not
    a finite number (a NaN correlation, a floor of 0 dB) leaves the earlier target in place,
    so one bad result cannot freeze the band's point for the rest of the session. */
void smoothTowards (CartesianCoordinates<float>& point, float xLeft, float yLeft,
                    float xRight, float yRight, float rate);

/** View pixels to the picture plane: X from -1 (left edge) to 1, Y from -1 (floor) to 1 (0 dB). */
float planeX (float x, float width);
float planeY (float y, float height);

/** The colour of band `band` of `numBands`: a gradient over the six line colours, or the rainbow. */
juce::Colour bandColour (int band, int numBands, bool rainbow, const std::array<juce::Colour, 6>& colours);

/** Column-order 4x4 look-at matrix for an eye at `eye`, tilted by `cameraAngle` degrees.
    Writes the camera's forward vector into `forward` (x stays as given). */
void viewMatrix (float cameraAngle, bool invertCamera, const float eye[3], float forward[3], float matrix[16]);

/** Column-order perspective matrix: 30 degrees vertical field of view, near 0.1, far 1000. */
void projectionMatrix (float aspect, float matrix[16]);

/** The history that can be drawn: `history` limited to the slots that `bands` vertices per
    slot leave in a buffer of `vertexCapacity` vertices; 0 for a history that is not a
    positive number. */
float drawableHistory (float history, int bands, int vertexCapacity);

/** The slot the next frame writes: startPos, or 0 once startPos has reached the history. */
int wrapStartPos (int startPos, float history);

/** The slot the layer behind `ring` shows. */
int previousRing (int ring, float history);

/** Opacity and line width of history layer k of h. */
float layerAlpha (int layer, float history);
float layerLineWidth (int layer, float history, bool invertLineThickness);
} // namespace frame
