#include <gtest/gtest.h>

#include "EmbeddedResources.h"

#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <functional>

// Where the pictures' parts lie, decoded and read back pixel by pixel. The
// places are the main view's and the help screen's own rectangles, mapped onto
// the pictures' pixels here by hand.
namespace
{
juce::Image decode (const char* data, int size)
{
    return juce::ImageFileFormat::loadFrom (data, (size_t) size);
}

/** Pixels of a picture, by the rectangle of layout units they cover. */
struct PixelArea
{
    int left, top, right, bottom; // right and bottom exclusive
};

/** The background is drawn at 0.3 from (1, 2) of the scaled space: pixel (px, py)
    covers design (0.3 (px + 1), 0.3 (py + 2)) onwards, so design x maps to px = 10x/3 - 1. */
PixelArea backgroundPixelsUnder (int x, int y, int w, int h)
{
    const auto toPixelX = [] (int designX) { return (10.0 * designX - 3.0) / 3.0; };
    const auto toPixelY = [] (int designY) { return (10.0 * designY - 6.0) / 3.0; };
    return { (int) std::floor (toPixelX (x)), (int) std::floor (toPixelY (y)),
             (int) std::ceil (toPixelX (x + w)), (int) std::ceil (toPixelY (y + h)) };
}

/** The help page is stretched over the help screen's 608 by 462 units. */
PixelArea helpPixelsUnder (int x, int y, int w, int h)
{
    return { (int) std::floor (x * 1240.0 / 608.0), (int) std::floor (y * 920.0 / 462.0),
             (int) std::ceil ((x + w) * 1240.0 / 608.0), (int) std::ceil ((y + h) * 920.0 / 462.0) };
}

bool contains (const PixelArea& a, int x, int y)
{
    return x >= a.left && x < a.right && y >= a.top && y < a.bottom;
}

/** Counts the pixels of `area` that pass `test`, and reports how many of them lie outside `inside`. */
struct Census
{
    int matching = 0;
    int outside = 0;
};

Census census (const juce::Image& image, const PixelArea& area, const PixelArea& inside,
               const std::function<bool (juce::Colour)>& test)
{
    Census c;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (test (image.getPixelAt (x, y)))
            {
                ++c.matching;
                c.outside += contains (inside, x, y) ? 0 : 1;
            }
    return c;
}
} // namespace

TEST (ArtworkPlacement, BackgroundIsBlackUnderThePictureAndTheEyeSitsOnTheHelpButton)
{
    const auto face = decode (BinaryData::Full_Plugin_Cropped_2_jpg, BinaryData::Full_Plugin_Cropped_2_jpgSize);
    ASSERT_EQ (face.getBounds(), juce::Rectangle<int> (0, 0, 2827, 1801));

    // The stereo image view lies over (49, 41, 608, 462): black to its edges.
    const auto screen = backgroundPixelsUnder (49, 41, 608, 462);
    EXPECT_EQ (screen.left, 162);
    EXPECT_EQ (screen.right, 2189);
    EXPECT_EQ (screen.bottom, 1675);
    int brightest = 0;
    for (int y = screen.top; y < screen.bottom; ++y)
        for (int x = screen.left; x < screen.right; ++x)
        {
            const auto c = face.getPixelAt (x, y);
            brightest = juce::jmax (brightest, (int) c.getRed(), (int) c.getGreen(), (int) c.getBlue());
        }
    EXPECT_LE (brightest, 3) << "the screen area is not black";

    // Just outside it the frame is lighter than black.
    const auto frame = face.getPixelAt (screen.left - 60, (screen.top + screen.bottom) / 2);
    EXPECT_GT (frame.getBrightness(), 0.05f);

    // The eye's green iris lies in the lower side panel only within the help button (757, 476, 39, 36).
    const auto lowerPanel = backgroundPixelsUnder (709, 450, 132, 78);
    const auto helpButton = backgroundPixelsUnder (757, 476, 39, 36);
    const auto green = census (face, lowerPanel, helpButton, [] (juce::Colour c)
                               { return c.getGreen() > 150 && c.getGreen() > c.getRed() + 60; });
    EXPECT_GT (green.matching, 1000);
    EXPECT_EQ (green.outside, 0);

    // The lit slot runs behind the tilt slider's thumb track (748, 82, 55, 200).
    const auto slider = backgroundPixelsUnder (748, 82, 55, 200);
    const auto middle = face.getPixelAt ((slider.left + slider.right) / 2, (slider.top + slider.bottom) / 2);
    EXPECT_GT (middle.getGreen(), 150);
    EXPECT_GT (middle.getGreen(), middle.getRed() + 60);
}

TEST (ArtworkPlacement, HelpPageCrossAndSupportLineLieInTheirHotAreas)
{
    const auto page = decode (BinaryData::Quarvel_Help_Menu_png, BinaryData::Quarvel_Help_Menu_pngSize);
    ASSERT_EQ (page.getBounds(), juce::Rectangle<int> (0, 0, 1240, 920));

    // Dark page.
    EXPECT_LT (page.getPixelAt (620, 900).getBrightness(), 0.2f);

    // The cross: every bright pixel of the top-right corner is within (564, 22, 21, 25).
    const auto corner = helpPixelsUnder (480, 0, 128, 60);
    const auto closeArea = helpPixelsUnder (564, 22, 21, 25);
    const auto cross = census (page, corner, closeArea, [] (juce::Colour c) { return c.getBrightness() > 0.8f; });
    EXPECT_GT (cross.matching, 100);
    EXPECT_EQ (cross.outside, 0);

    // The support address, in its link colour, lies wholly within (240, 400, 260, 25).
    const auto wholePage = PixelArea { 0, 0, 1240, 920 };
    const auto linkArea = helpPixelsUnder (240, 400, 260, 25);
    const auto link = census (page, wholePage, linkArea, [] (juce::Colour c)
                              { return c.getBlue() > 200 && c.getRed() < 160; });
    EXPECT_GT (link.matching, 1000);
    EXPECT_EQ (link.outside, 0);
}

TEST (ArtworkPlacement, SmallPicturesShowTheirShapeOnTheirGround)
{
    struct Case
    {
        const char* name;
        const char* data;
        int size;
        int pointing; // +1 right, -1 left, 0 no arrow
        bool transparentCorners;
    };

    const Case cases[] = {
        { "next.png", BinaryData::next_png, BinaryData::next_pngSize, 1, true },
        { "prev.png", BinaryData::prev_png, BinaryData::prev_pngSize, -1, true },
        { "Maximize_arrow.png", BinaryData::Maximize_arrow_png, BinaryData::Maximize_arrow_pngSize, 1, true },
        { "Minimize_arrow.png", BinaryData::Minimize_arrow_png, BinaryData::Minimize_arrow_pngSize, -1, true },
        { "Sidebar_Slider.png", BinaryData::Sidebar_Slider_png, BinaryData::Sidebar_Slider_pngSize, 0, true },
        { "rainbow.png", BinaryData::rainbow_png, BinaryData::rainbow_pngSize, 0, true },
        { "SavePreset.jpeg", BinaryData::SavePreset_jpeg, BinaryData::SavePreset_jpegSize, 0, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto image = decode (c.data, c.size);
        ASSERT_TRUE (image.isValid());
        const auto w = image.getWidth(), h = image.getHeight();

        for (const auto& p : { juce::Point<int> (0, 0), { w - 1, 0 }, { 0, h - 1 }, { w - 1, h - 1 } })
        {
            const auto corner = image.getPixelAt (p.x, p.y);
            if (c.transparentCorners)
            {
                EXPECT_EQ (corner.getAlpha(), 0) << p.toString();
            }
            else
            {
                EXPECT_GT (corner.getBrightness(), 0.95f) << p.toString(); // white paper
            }
        }

        if (c.pointing != 0)
        {
            // A triangle is tall at its base and meets a point at its tip: its white
            // pixels crowd on the base's side.
            int left = 0, right = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                {
                    const auto px = image.getPixelAt (x, y);
                    if (px.getAlpha() > 200 && px.getBrightness() > 0.9f && px.getSaturation() < 0.1f)
                        (x < w / 2 ? left : right) += 1;
                }
            EXPECT_GT (left + right, 50);
            if (c.pointing > 0)
            {
                EXPECT_GT (left, right * 2);
            }
            else
            {
                EXPECT_GT (right, left * 2);
            }
        }
    }

    // The floppy disk: black in the middle of its body, white label below.
    const auto save = decode (BinaryData::SavePreset_jpeg, BinaryData::SavePreset_jpegSize);
    EXPECT_LT (save.getPixelAt (112, 100).getBrightness(), 0.1f);
    EXPECT_LT (save.getPixelAt (40, 112).getBrightness(), 0.1f);

    // The knob is grey, the ball holds the whole rainbow.
    const auto knob = decode (BinaryData::Sidebar_Slider_png, BinaryData::Sidebar_Slider_pngSize);
    const auto knobMiddle = knob.getPixelAt (40, 30);
    EXPECT_EQ (knobMiddle.getAlpha(), 255);
    EXPECT_LT (knobMiddle.getSaturation(), 0.1f);

    const auto ball = decode (BinaryData::rainbow_png, BinaryData::rainbow_pngSize);
    bool hueSeen[6] = {};
    for (int y = 0; y < ball.getHeight(); y += 3)
        for (int x = 0; x < ball.getWidth(); x += 3)
        {
            const auto px = ball.getPixelAt (x, y);
            if (px.getAlpha() == 255 && px.getSaturation() > 0.6f && px.getBrightness() > 0.5f)
                hueSeen[juce::jlimit (0, 5, (int) (px.getHue() * 6.0f))] = true;
        }
    for (int sextant = 0; sextant < 6; ++sextant)
        EXPECT_TRUE (hueSeen[sextant]) << "no hue around " << sextant * 60 << " degrees";
}
