/*
 * Paints the small interface pictures in code; each function makes its own image, at a fixed size
 * or the size it is given, and returns it. The step arrows and the panel arrows share the triangle
 * helper, which fits a triangle to a box and rounds its corners. The rainbow ball is built in
 * three ordered passes over one image. First a contact shadow is drawn with Graphics, then the
 * ball is shaded pixel by pixel through BitmapData with a hue wheel and diffuse and specular
 * light, and last a gloss reflection is drawn on top.
 */
#include "Artwork.h"

#include <cmath>

namespace artwork
{
juce::Image createSliderThumb()
{
    // Shown at a quarter of its size (55 by 20) as the tilt slider's thumb.
    juce::Image image (juce::Image::ARGB, 223, 82, true);
    juce::Graphics g (image);
    const auto cap = juce::Rectangle<float> (5.0f, 4.0f, 213.0f, 68.0f);
    constexpr float radius = 20.0f;

    // Soft shadow below the cap, on the transparent ground.
    for (int i = 6; i >= 1; --i)
    {
        g.setColour (juce::Colours::black.withAlpha (0.07f));
        g.fillRoundedRectangle (cap.translated (0.0f, 4.0f).expanded ((float) i * 0.7f), radius + (float) i * 0.7f);
    }

    juce::ColourGradient metal (juce::Colour (0xffe3e5e8), 0.0f, cap.getY(), juce::Colour (0xff55595f), 0.0f,
                                cap.getBottom(), false);
    // Two close stops put a sharp step from light to dark across the middle of the cap, between y
    // of about 34.6 and 41.4 within its span of 4 to 72.
    metal.addColour (0.45, juce::Colour (0xffb4b8be));
    metal.addColour (0.55, juce::Colour (0xff8e9299));
    g.setGradientFill (metal);
    g.fillRoundedRectangle (cap, radius);

    // Grip grooves across the cap, darker above, lit below.
    for (int i = -2; i <= 2; ++i)
    {
        const auto y = cap.getCentreY() + (float) i * 11.0f;
        const auto inset = i == 0 ? 14.0f : 30.0f;
        g.setColour (i == 0 ? juce::Colour (0xff1e2024) : juce::Colour (0xff4a4e55));
        g.fillRoundedRectangle ({ cap.getX() + inset, y - 2.5f, cap.getWidth() - 2.0f * inset, 4.0f }, 2.0f);
        g.setColour (juce::Colours::white.withAlpha (0.55f));
        g.fillRect (juce::Rectangle<float> (cap.getX() + inset + 2.0f, y + 1.5f, cap.getWidth() - 2.0f * inset - 4.0f, 1.5f));
    }

    g.setColour (juce::Colour (0xff3a3d42));
    g.drawRoundedRectangle (cap.reduced (1.0f), radius, 2.5f);
    g.setColour (juce::Colours::white.withAlpha (0.6f));
    // Trimming 55% of the 68-unit height leaves the highlight ring only on the upper part, about
    // 23.6 units of it.
    g.drawRoundedRectangle (cap.reduced (3.5f).withTrimmedBottom (cap.getHeight() * 0.55f), radius - 3.0f, 1.5f);
    return image;
}

juce::Image createSaveSymbol()
{
    // RGB has no alpha, so the white fill supplies the background that the JPEG output keeps.
    juce::Image image (juce::Image::RGB, 225, 225, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::white);

    // The disk: a square with its top-right corner cut off.
    const auto disk = juce::Rectangle<float> (34.0f, 34.0f, 157.0f, 157.0f);
    constexpr float cut = 30.0f, round = 10.0f;
    juce::Path body;
    body.startNewSubPath (disk.getX(), disk.getY());
    body.lineTo (disk.getRight() - cut, disk.getY());
    body.lineTo (disk.getRight(), disk.getY() + cut);
    body.lineTo (disk.getRight(), disk.getBottom());
    body.lineTo (disk.getX(), disk.getBottom());
    // The rounding of 10 applies to all five corners, including both ends of the 30-unit cut.
    body.closeSubPath();
    g.setColour (juce::Colours::black);
    g.fillPath (body.createPathWithRoundedCorners (round));

    // The metal shutter at the top, with its window.
    const auto shutter = juce::Rectangle<float> (disk.getX() + 34.0f, disk.getY() + 14.0f, 78.0f, 44.0f);
    g.setColour (juce::Colours::white);
    g.fillRoundedRectangle (shutter, 5.0f);
    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle ({ shutter.getRight() - 28.0f, shutter.getY() + 8.0f, 15.0f, 28.0f }, 3.0f);

    // The label at the bottom.
    g.setColour (juce::Colours::white);
    // The label runs from x 56 to 169 and from y 118 to 176, ending 15 above the disk's bottom.
    g.fillRoundedRectangle ({ disk.getX() + 22.0f, disk.getY() + 84.0f, disk.getWidth() - 44.0f, 58.0f }, 7.0f);
    return image;
}

// Pointing right puts the tip at the middle of the box's right edge, with the base along the left
// edge; pointing left mirrors this.
static juce::Path triangle (bool pointsRight, juce::Rectangle<float> box)
{
    juce::Path path;
    if (pointsRight)
        path.addTriangle (box.getTopLeft(), { box.getRight(), box.getCentreY() }, box.getBottomLeft());
    else
        path.addTriangle (box.getTopRight(), { box.getX(), box.getCentreY() }, box.getBottomRight());

    return path.createPathWithRoundedCorners (2.0f);
}

juce::Image createStepArrow (bool pointsRight, int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    // Insets the box by 5.5 across and 5 down, so a 28 by 35 image gets a 17 by 25 triangle.
    const auto box = juce::Rectangle<float> ((float) width, (float) height).reduced (5.5f, 5.0f);
    g.setColour (juce::Colours::white);
    g.fillPath (triangle (pointsRight, box));
    return image;
}

juce::Image createPanelArrow (bool pointsRight)
{
    juce::Image image (juce::Image::ARGB, 72, 148, true);
    juce::Graphics g (image);
    const auto plate = juce::Rectangle<float> (72.0f, 148.0f).reduced (1.0f);
    constexpr float radius = 16.0f;
    g.setGradientFill ({ juce::Colour (0xff3b3e45), 0.0f, plate.getY(), juce::Colour (0xff1f2125), 0.0f,
                         plate.getBottom(), false });
    g.fillRoundedRectangle (plate, radius);
    g.setColour (juce::Colour (0xff60646d));
    g.drawRoundedRectangle (plate.reduced (1.5f), radius - 1.0f, 3.0f);

    // A 26 by 46 triangle centred on the plate at (36, 74).
    const auto arrow = juce::Rectangle<float> (26.0f, 46.0f).withCentre (plate.getCentre());
    g.setColour (juce::Colours::white);
    g.fillPath (triangle (pointsRight, arrow));
    return image;
}

juce::Image createRainbowBall()
{
    constexpr int width = 497, height = 476;
    juce::Image image (juce::Image::ARGB, width, height, true);
    // The ball spans x 36.5 to 460.5 and y 14 to 438; the shadow is centred at y 455, below it.
    const juce::Point<float> centre (248.5f, 226.0f);
    constexpr float radius = 212.0f;

    {
        // A soft contact shadow under the ball.
        juce::Graphics g (image);
        // Ten ellipses at alpha 0.045, from 290 by 30 down to 164 by 15.6, so the shadow darkens
        // towards its middle.
        for (int i = 10; i >= 1; --i)
        {
            g.setColour (juce::Colours::black.withAlpha (0.045f));
            g.fillEllipse (juce::Rectangle<float> (150.0f + 14.0f * (float) i, 14.0f + 1.6f * (float) i)
                               .withCentre ({ centre.x, 455.0f }));
        }
    }

    {
        // The ball itself, shaded per pixel: hue runs around the centre, light comes from the top left.
        const float light[] = { -0.45f, -0.55f, 0.70f };
        // For this light vector the length is about 0.9975.
        const float lightLength = std::sqrt (light[0] * light[0] + light[1] * light[1] + light[2] * light[2]);
        // The shadow pass's Graphics is gone by this point, and the gloss pass makes a new one
        // after this scope ends, so direct pixel writes and drawing never overlap.
        juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);

        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                const auto dx = ((float) x + 0.5f - centre.x) / radius;
                const auto dy = ((float) y + 0.5f - centre.y) / radius;
                const auto distance = std::sqrt (dx * dx + dy * dy);
                // Smooths the rim over one pixel: a pixel whose centre lies on the circle gets
                // 0.5, one 0.3 pixel outside gets 0.2, and anything half a pixel or more outside
                // is skipped.
                const auto coverage = juce::jlimit (0.0f, 1.0f, (1.0f - distance) * radius + 0.5f);
                if (coverage <= 0.0f)
                    continue;

                const auto r = juce::jmin (distance, 1.0f);
                // Inside the circle this is the unit sphere normal (dx, dy, sqrt(1 - r²)); in the
                // rim's outer fringe x and y are scaled to length 1 and z is 0.
                const float normal[] = { dx / juce::jmax (distance, 1.0f), dy / juce::jmax (distance, 1.0f),
                                         std::sqrt (juce::jmax (0.0f, 1.0f - r * r)) };
                // Negative x and y put the light up and to the left, since image y grows downward;
                // a surface facing away gets 0 rather than negative light.
                const auto diffuse = juce::jmax (0.0f, (normal[0] * light[0] + normal[1] * light[1] + normal[2] * light[2])
                                                           / lightLength);
                // Blinn-Phong highlight with the viewer straight in front.
                float half[] = { light[0] / lightLength, light[1] / lightLength, light[2] / lightLength + 1.0f };
                const auto halfLength = std::sqrt (half[0] * half[0] + half[1] * half[1] + half[2] * half[2]);
                // The exponent of 60 keeps the highlight small, around the point where the normal
                // meets the half vector.
                const auto specular = std::pow (juce::jmax (0.0f, (normal[0] * half[0] + normal[1] * half[1]
                                                                   + normal[2] * half[2]) / halfLength), 60.0f);

                // atan2's range of -π..π maps to 0..1; the added shift is 0.12 at the centre and 0
                // at the rim, and fmod wraps any value past 1.
                auto hue = std::atan2 (dy, dx) / juce::MathConstants<float>::twoPi + 0.5f;
                hue = std::fmod (hue + 0.12f * (1.0f - r), 1.0f);
                // Saturation runs from 0.6 at the centre to 0.85 at the rim.
                auto colour = juce::Colour::fromHSV (hue, 0.85f - 0.25f * (1.0f - r), 1.0f, 1.0f);
                colour = colour.withMultipliedBrightness (0.30f + 0.78f * diffuse);
                colour = colour.interpolatedWith (juce::Colours::white, juce::jmin (1.0f, 0.9f * specular));
                // The rim picks up some of the ground's darkness.
                colour = colour.interpolatedWith (juce::Colour (0xff101018), 0.35f * std::pow (r, 8.0f));
                pixels.setPixelColour (x, y, colour.withMultipliedAlpha (coverage));
            }
        }
    }

    {
        // The gloss: a reflection of a window across the upper half.
        juce::Graphics g (image);
        // The ellipse is 265 by about 152.6, centred near (231.5, 109.4), and fades from alpha
        // 0.55 at its top to 0 at its bottom; it is drawn last so it lies over the shaded ball.
        const auto reflection = juce::Rectangle<float> (radius * 1.25f, radius * 0.72f)
                                    .withCentre (centre.translated (-radius * 0.08f, -radius * 0.55f));
        g.setGradientFill ({ juce::Colours::white.withAlpha (0.55f), 0.0f, reflection.getY(),
                             juce::Colours::white.withAlpha (0.0f), 0.0f, reflection.getBottom(), false });
        g.fillEllipse (reflection);
    }
    return image;
}
} // namespace artwork
