#include <gtest/gtest.h>

#include "view/ColourChooser.h"

namespace
{
juce::Image snapshot (juce::Component& c)
{
    return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
}

void expectColourNear (juce::Colour actual, juce::Colour expected, const juce::String& where, int alphaTolerance = 1)
{
    SCOPED_TRACE (where.toStdString());
    // Snapshots are premultiplied, so translucent pixels come back with rounding.
    EXPECT_NEAR (actual.getAlpha(), expected.getAlpha(), alphaTolerance);
    EXPECT_NEAR (actual.getRed(), expected.getRed(), 3);
    EXPECT_NEAR (actual.getGreen(), expected.getGreen(), 3);
    EXPECT_NEAR (actual.getBlue(), expected.getBlue(), 3);
}

const juce::Colour rim (0x6fd1ec3f);
const juce::Colour panel (0xff212121);
} // namespace

TEST (ColourChooserTest, PanelIsADarkRoundedRectWithATranslucentRim)
{
    // No selector parts, so only the panel itself is drawn.
    ColourPickerCustom chooser (0);
    chooser.setSize (180, 90);
    const auto image = snapshot (chooser);

    struct Probe
    {
        int x, y;
        juce::Colour expected;
        int alphaTolerance = 1;
    };

    const Probe probes[] = {
        // Inside the inner rectangle (1, 1, 178, 88).
        { 90, 45, panel }, { 90, 1, panel }, { 1, 45, panel }, { 178, 45, panel }, { 90, 88, panel },
        // The one-pixel rim of the outer rectangle (0, 0, 180, 90).
        { 90, 0, rim }, { 0, 45, rim }, { 179, 45, rim }, { 90, 89, rim },
        // Near a corner: inside the outer radius-7 curve, outside the inner one (the curves
        // run one pixel apart diagonally, so the edge antialiasing shaves a little off).
        { 2, 2, rim, 8 }, { 177, 87, rim, 8 },
        // The very corners are outside both.
        { 0, 0, juce::Colour() }, { 179, 89, juce::Colour() },
    };

    for (const auto& p : probes)
        expectColourNear (image.getPixelAt (p.x, p.y), p.expected, juce::String (p.x) + "," + juce::String (p.y),
                          p.alphaTolerance);
}

TEST (ColourChooserTest, BuiltLikeTheViewItKeepsTheSelectorPartsOverThePanel)
{
    ColourPickerCustom chooser (juce::ColourSelector::showColourspace, 10, 5);
    chooser.setSize (180, 90);
    chooser.setCurrentColour (juce::Colours::red, juce::dontSendNotification);
    EXPECT_EQ (chooser.getCurrentColour(), juce::Colours::red);

    const auto image = snapshot (chooser);
    expectColourNear (image.getPixelAt (90, 0), rim, "rim");
    expectColourNear (image.getPixelAt (3, 45), panel, "edge gap");

    // The colour space fills the middle, so the panel does not show there.
    EXPECT_NE (image.getPixelAt (90, 45).getARGB(), panel.getARGB());
}

TEST (ColourChooserTest, CloseButtonLooksTheSameInEveryState)
{
    CloseColorPickerButton button ("CloseButton");
    button.setSize (10, 10);
    button.setVisible (true);

    std::vector<juce::Image> images;
    for (auto state : { juce::Button::buttonNormal, juce::Button::buttonOver, juce::Button::buttonDown })
    {
        button.setState (state);
        images.push_back (snapshot (button));
    }

    const auto& image = images.front();
    for (const auto& other : images)
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                ASSERT_EQ (other.getPixelAt (x, y).getARGB(), image.getPixelAt (x, y).getARGB()) << x << "," << y;

    // A grey square with slightly rounded corners...
    expectColourNear (image.getPixelAt (0, 5), juce::Colours::grey, "left edge");
    expectColourNear (image.getPixelAt (5, 9), juce::Colours::grey, "bottom edge");
    EXPECT_LT (image.getPixelAt (0, 0).getAlpha(), 255);
    EXPECT_EQ (image.getPixelAt (1, 5).getAlpha(), 255);

    // ...with a dark "x" on it.
    int darkPixels = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            if (image.getPixelAt (x, y).getBrightness() < 0.25f)
                ++darkPixels;
    EXPECT_GT (darkPixels, 0);
}
