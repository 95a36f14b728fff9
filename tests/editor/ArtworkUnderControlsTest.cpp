#include <gtest/gtest.h>

#include "EditorFixture.h"

#include <functional>
#include <memory>

using testing_support::pumpMessages;

// The background picture, painted by the main view, read back where the controls stand:
// the black screen area under the stereo image view, the lit track under the tilt slider
// and the eye logo under the help button. Each is found in the painted pixels and must be
// centred on its control, whose design rectangle is written out here by hand.
namespace
{
/** Samples per design pixel at which the painting is read back, whatever the main view's
    scale. The picture has 1 / 0.3 of its own pixels per design pixel; reading finer than
    that shows where its parts fall to a fraction of a screen pixel, so a picture drawn one
    of its own pixels (0.3 design pixels) off its place is seen to have moved. */
constexpr float samplesPerDesignPixel = 4.0f;

/** How far a landmark's centre may lie from its control's: a third of one of the
    picture's own pixels, in design pixels. */
constexpr double centreTolerance = 0.1;

/** The main view's own painting, the background under its children, read back at
    `samplesPerPixel` samples per pixel of the main view. Only paint() runs: the children
    would cover the very parts looked for (the thumb lies on the track, and the view's
    picture is drawn over the screen area by OpenGL, not through this painting). */
juce::Image paintBackground (MainComponent& m, float samplesPerPixel)
{
    juce::Image image (juce::Image::RGB, juce::roundToInt ((float) m.getWidth() * samplesPerPixel),
                       juce::roundToInt ((float) m.getHeight() * samplesPerPixel), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (samplesPerPixel));
    m.paint (g);
    return image;
}

struct Found
{
    int count = 0;
    juce::Point<double> centre;  // of the matching samples, in the main view's pixels
    juce::Rectangle<double> box; // around them, in the main view's pixels
};

/** The samples within `area` (main view's pixels) that pass `test`. */
Found find (const juce::Image& image, float samplesPerPixel, juce::Rectangle<float> area,
            const std::function<bool (juce::Colour)>& test)
{
    const auto samples = (area * samplesPerPixel).getSmallestIntegerContainer().getIntersection (image.getBounds());
    Found f;
    double sumX = 0.0, sumY = 0.0;
    int left = samples.getRight(), top = samples.getBottom(), right = samples.getX(), bottom = samples.getY();

    for (int y = samples.getY(); y < samples.getBottom(); ++y)
        for (int x = samples.getX(); x < samples.getRight(); ++x)
            if (test (image.getPixelAt (x, y)))
            {
                ++f.count;
                sumX += x + 0.5;
                sumY += y + 0.5;
                left = juce::jmin (left, x);
                top = juce::jmin (top, y);
                right = juce::jmax (right, x + 1);
                bottom = juce::jmax (bottom, y + 1);
            }

    if (f.count > 0)
    {
        f.centre = juce::Point<double> (sumX, sumY) / (double) f.count / (double) samplesPerPixel;
        f.box = juce::Rectangle<int>::leftTopRightBottom (left, top, right, bottom).toDouble() / (double) samplesPerPixel;
    }
    return f;
}

bool isBlack (juce::Colour c)
{
    return juce::jmax (c.getRed(), c.getGreen(), c.getBlue()) <= 8;
}

bool isLitGreen (juce::Colour c)
{
    return c.getGreen() > c.getRed() + 60;
}

juce::Rectangle<float> onScreen (MainComponent& m, juce::Component& child)
{
    return m.getLocalArea (&child, child.getLocalBounds().toFloat());
}

class ArtworkUnderControls : public EditorTest
{
protected:
    void expectLandmarksUnderTheControls (MainComponent& m, float scale)
    {
        ASSERT_EQ (m.scale, scale);
        const auto samplesPerPixel = samplesPerDesignPixel / scale;
        const auto image = paintBackground (m, samplesPerPixel);

        // Centres in design pixels, worked out from the layout: the view at (49, 41, 608, 462)
        // is centred on (353, 272), the tilt slider at (748, 82, 55, 200) on (775.5, 182), the
        // help button at (757, 476, 39, 36) on (776.5, 494).
        const auto design = [scale] (double x, double y) { return juce::Point<double> (x, y) * (double) scale; };

        struct Landmark
        {
            const char* name;
            juce::Rectangle<float> control; // the control it lies under, in the main view's pixels
            float searchMargin;             // how far around the control it is looked for, design pixels
            float reachMargin;              // how far beyond the control it may reach, design pixels
            std::function<bool (juce::Colour)> test;
            juce::Point<double> centre;     // by hand
            bool fillsTheControl;
        };

        const auto view = onScreen (m, m.tessmer);
        const auto slider = onScreen (m, m.heightSlider);

        // The black of the screen area runs a little past the view's edges, up to the lit lip
        // of the bezel; the eye is looked for in the panel around the help button.
        const Landmark landmarks[] = {
            { "screen area", view, 4.0f, 3.0f, isBlack, design (353.0, 272.0), true },
            { "tilt track", slider, 0.0f, 0.0f, isLitGreen, design (775.5, 182.0), false },
            { "eye logo", m.helpButtonArea.toFloat(), 12.0f, 0.0f, isLitGreen, design (776.5, 494.0), false },
        };

        for (const auto& l : landmarks)
        {
            SCOPED_TRACE (l.name);
            const auto found = find (image, samplesPerPixel, l.control.expanded (l.searchMargin * scale), l.test);
            ASSERT_GT (found.count, 0);

            EXPECT_NEAR (found.centre.x, l.centre.x, centreTolerance * scale);
            EXPECT_NEAR (found.centre.y, l.centre.y, centreTolerance * scale);

            const auto reach = l.control.expanded (l.reachMargin * scale).toDouble();
            EXPECT_TRUE (reach.contains (found.box)) << found.box.toString() << " is not within " << reach.toString();

            if (l.fillsTheControl)
            {
                const auto everything = find (image, samplesPerPixel, l.control, [] (juce::Colour) { return true; });
                EXPECT_EQ (find (image, samplesPerPixel, l.control, l.test).count, everything.count)
                    << "the control's whole area is not covered";
            }
        }

        // The view and the slider stand where the hand-made centres say (the help button's
        // area is truncated to whole pixels, so the eye is only required to lie within it).
        EXPECT_EQ (view.getCentre().toDouble(), design (353.0, 272.0));
        EXPECT_EQ (slider.getCentre().toDouble(), design (775.5, 182.0));
    }

    std::unique_ptr<QuarvelProcessor> processor;
    std::unique_ptr<QuarvelEditor> editor;
};
} // namespace

TEST_F (ArtworkUnderControls, AtFullSize)
{
    expectLandmarksUnderTheControls (open (542), 1.0f);
}

TEST_F (ArtworkUnderControls, AtHalfSize)
{
    expectLandmarksUnderTheControls (open (271), 0.5f);
}
