/*
 * Tests four editor widgets on their own. Mouse handlers are called directly with synthetic
 * MouseEvents, and components are rendered to images whose pixels are compared with embedded
 * BinaryData bitmaps. The HeightSlider tests cover layout, click-to-value mapping and where the
 * thumb is drawn. The ColorRadioButton tests cover ring and disc painting and selection through a
 * juce::Value shared by all swatches. The HelpScreen tests cover hot areas, hiding and forwarding
 * the close click, the support link and the cursor, and the TriggerButton tests cover how the
 * arrow's alpha follows the button state.
 */
#include <gtest/gtest.h>

#include <BinaryData.h>

#include "common/TestHelpers.h"
#include "editor/ColorRadioButton.h"
#include "editor/HeightSlider.h"
#include "editor/HelpScreen.h"
#include "editor/TriggerButton.h"

#include <array>

namespace
{
// The target serves as both event and originating component, and the press time equals the event
// time. The position is in the target's own coordinates, the click count is 1, and the left button
// is held unless mods say otherwise.
juce::MouseEvent makeMouseEvent (juce::Component& target, juce::Point<float> position,
                                 juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position, mods,
             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY, &target, &target, now, position, now, 1, false };
}

juce::Image snapshot (juce::Component& c)
{
    return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
}

// Sizes are compared first; pixels must then match exactly in ARGB, and the first difference ends
// the search.
bool sameImages (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y).getARGB() != b.getPixelAt (x, y).getARGB())
                return false;
    return true;
}

// True when every pixel in row y has alpha 0.
bool rowIsEmpty (const juce::Image& image, int y)
{
    for (int x = 0; x < image.getWidth(); ++x)
        if (image.getPixelAt (x, y).getAlpha() != 0)
            return false;
    return true;
}

// SCOPED_TRACE tags every failure with where. Each channel, alpha included, is checked separately
// within tolerance.
void expectSameColour (juce::Colour actual, juce::Colour expected, int tolerance, const char* where)
{
    SCOPED_TRACE (where);
    EXPECT_NEAR (actual.getAlpha(), expected.getAlpha(), tolerance);
    EXPECT_NEAR (actual.getRed(), expected.getRed(), tolerance);
    EXPECT_NEAR (actual.getGreen(), expected.getGreen(), tolerance);
    EXPECT_NEAR (actual.getBlue(), expected.getBlue(), tolerance);
}

// Gives an invalid image if decoding fails, so callers assert isValid before use.
juce::Image resourceImage (const void* data, int size)
{
    return juce::ImageFileFormat::loadFrom (data, (size_t) size);
}

/** A slider set up as the side panel uses it: 55 by 200, -30 to 0. */
struct TiltSlider
{
    // The -30 to 0 range over 200 pixels gives the value mapping the click and thumb tests
    // compute.
    TiltSlider()
    {
        slider.setRange (-30.0, 0.0);
        slider.setBounds (0, 0, 55, 200);
        slider.setVisible (true);
    }

    HeightSlider slider;
};
} // namespace

//==============================================================================
TEST (HeightSliderTest, LayoutKeepsTwentyPixelsFreeAtEachEndClampedToTheHeight)
{
    // Trace for 55 by 30: the bottom strip takes 20, leaving 10, and the top strip takes all of
    // those 10. That puts the slider at y 10 with height 0. At height 10 the bottom strip alone
    // uses everything.
    struct Case
    {
        int width, height;
        juce::Rectangle<int> expected;
    };

    // Bottom strip first, then the top strip from whatever height is left.
    const Case cases[] = {
        { 55, 200, { 0, 20, 55, 160 } },
        { 55, 50, { 0, 20, 55, 10 } },
        { 55, 40, { 0, 20, 55, 0 } },
        { 55, 30, { 0, 10, 55, 0 } },
        { 55, 10, { 0, 0, 55, 0 } },
        { 0, 0, { 0, 0, 0, 0 } },
    };

    HeightSlider slider;
    for (const auto& c : cases)
    {
        slider.setSize (c.width, c.height);
        // The layout comes from the slider's own look and feel. The text box bounds stay empty in
        // every case.
        const auto layout = slider.getLookAndFeel().getSliderLayout (slider);
        EXPECT_EQ (layout.sliderBounds, c.expected) << c.width << "x" << c.height;
        EXPECT_EQ (layout.textBoxBounds, juce::Rectangle<int>()) << c.width << "x" << c.height;
    }
}

TEST (HeightSliderTest, IsAVerticalSliderWithoutTextBoxUsingItsOwnLook)
{
    HeightSlider slider;
    EXPECT_EQ (slider.getSliderStyle(), juce::Slider::LinearVertical);
    EXPECT_EQ (slider.getTextBoxPosition(), juce::Slider::NoTextBox);
    // The slider's look and feel is its own member, and the thumb bitmap is 223 by 82.
    EXPECT_EQ (&slider.getLookAndFeel(), &slider.sliderLookAndFeel);
    EXPECT_EQ (slider.sliderLookAndFeel.thumbImage.getWidth(), 223);
    EXPECT_EQ (slider.sliderLookAndFeel.thumbImage.getHeight(), 82);
}

TEST (HeightSliderTest, AClickMovesTheValueToThatHeight)
{
    struct Case
    {
        float y;
        double expected;
    };

    // The range spans y 20 (maximum) to y 180 (minimum); outside it the value clamps.
    const Case cases[] = { { 0.0f, 0.0 }, { 20.0f, 0.0 }, { 100.0f, -15.0 }, { 60.0f, -7.5 },
                           { 180.0f, -30.0 }, { 199.0f, -30.0 } };

    for (const auto& c : cases)
    {
        TiltSlider tilt;
        // -10 differs from every expected value, so each case proves the click moved the value.
        tilt.slider.setValue (-10.0, juce::dontSendNotification);

        const auto e = makeMouseEvent (tilt.slider, { 27.0f, c.y });
        tilt.slider.mouseDown (e);
        tilt.slider.mouseUp (e);

        EXPECT_NEAR (tilt.slider.getValue(), c.expected, 1.0e-9) << "click at y " << c.y;
    }
}

// The thumb top is 20 + 160 * (0 - value) / 30. For example, -15 gives 20 + 80 = 100. At -30 the
// 20-pixel thumb covers rows 180 to 199, the last rows of the slider.
TEST (HeightSliderTest, ThumbIsTheQuarterSizeBitmapWithItsTopAtTheValuePosition)
{
    const auto bitmap = resourceImage (BinaryData::Sidebar_Slider_png, BinaryData::Sidebar_Slider_pngSize);
    ASSERT_TRUE (bitmap.isValid());

    // The bitmap as it should appear: 223x82 squeezed into 55x20.
    juce::Image expectedThumb (juce::Image::ARGB, 55, 20, true);
    {
        juce::Graphics g (expectedThumb);
        // The reference uses the same scaled drawImage, so the slider's thumb must match it pixel
        // for pixel.
        g.drawImage (bitmap, 0, 0, 55, 20, 0, 0, 223, 82);
    }

    struct Case
    {
        double value;
        int thumbTop;
    };
    const Case cases[] = { { 0.0, 20 }, { -30.0, 180 }, { -15.0, 100 } };

    for (const auto& c : cases)
    {
        TiltSlider tilt;
        tilt.slider.setValue (c.value, juce::dontSendNotification);
        const auto image = snapshot (tilt.slider);

        // Every row outside the thumb's 20 rows must be fully transparent.
        for (int y = 0; y < 200; ++y)
        {
            if (y >= c.thumbTop && y < c.thumbTop + 20)
                continue;
            EXPECT_TRUE (rowIsEmpty (image, y)) << "value " << c.value << ", row " << y;
        }

        int mismatches = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 55; ++x)
                if (image.getPixelAt (x, c.thumbTop + y).getARGB() != expectedThumb.getPixelAt (x, y).getARGB())
                    ++mismatches;
        EXPECT_EQ (mismatches, 0) << "value " << c.value;
    }
}

//==============================================================================
TEST (ColorRadioButtonTest, StartsTransparentBlackWithTheGivenIndex)
{
    // A new swatch has a transparent black colour and no click callback.
    ColorRadioButton swatch (4);
    EXPECT_EQ (swatch.index, 4);
    EXPECT_EQ (swatch.colour.getARGB(), 0u);
    EXPECT_FALSE (swatch.onClick);
}

TEST (ColorRadioButtonTest, PaintsARingInTheSelectionColourAroundAnOpaqueDisc)
{
    // The shared slot holds the selected swatch index. A swatch whose index equals it draws a
    // yellow ring, and any other swatch draws a white ring.
    juce::Value slot (6);

    struct Case
    {
        int index;
        juce::Colour colour;
        juce::Colour ring;
        juce::Colour disc;
    };

    const Case cases[] = {
        // Selected background swatch with an ordinary colour.
        { 6, juce::Colour (0xff2040c0), juce::Colours::yellow, juce::Colour (0xff2040c0) },
        // A six-digit preset colour reads back with alpha 0, yet shows opaque.
        { 2, juce::Colour (0x0000ff00), juce::Colours::white, juce::Colour (0xff00ff00) },
        // Never given a colour: an opaque black disc.
        { 0, juce::Colour(), juce::Colours::white, juce::Colours::black },
    };

    for (const auto& c : cases)
    {
        ColorRadioButton swatch (c.index);
        // referTo makes the swatch read and write the same underlying value as slot.
        swatch.selectedColour.referTo (slot);
        swatch.colour = c.colour;
        swatch.setBounds (0, 0, 31, 31);

        const auto image = snapshot (swatch);
        SCOPED_TRACE (c.index);

        // The disc's centre, and points just inside the inner disc's edge.
        expectSameColour (image.getPixelAt (15, 15), c.disc, 0, "centre");
        expectSameColour (image.getPixelAt (15, 3), c.disc, 0, "inner top");
        expectSameColour (image.getPixelAt (3, 15), c.disc, 0, "inner left");

        // The one-pixel ring at the top and left edges, nearly fully covered by the outer disc
        // and not at all by the inner one.
        for (const auto& p : { juce::Point<int> (15, 0), juce::Point<int> (0, 15), juce::Point<int> (30, 15) })
        {
            const auto pixel = image.getPixelAt (p.x, p.y);
            EXPECT_GT (pixel.getAlpha(), 200) << p.toString();
            // Alpha is forced to 255 so only the ring's hue is compared, since edge pixels are
            // partly covered.
            expectSameColour (pixel.withAlpha ((juce::uint8) 255), c.ring, 2, "ring");
        }

        // Corners lie outside both discs.
        EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
        EXPECT_EQ (image.getPixelAt (30, 30).getAlpha(), 0);
    }

    // Before the owner connects the slot nothing is selected, swatch 0 included.
    ColorRadioButton unconnected (0);
    unconnected.setBounds (0, 0, 31, 31);
    const auto ring = snapshot (unconnected).getPixelAt (15, 0);
    expectSameColour (ring.withAlpha ((juce::uint8) 255), juce::Colours::white, 2, "unconnected ring");
}

// mouseDown writes the swatch index into the slot as an int and then runs onClick. Listeners hear
// of a change only later and only when the value differs.
TEST (ColorRadioButtonTest, AClickSelectsTheSwatchAndRunsOnClickEvenWhenAlreadySelected)
{
    struct CountingListener : juce::Value::Listener
    {
        void valueChanged (juce::Value&) override { ++changes; }
        int changes = 0;
    };

    juce::Value slot (6);
    CountingListener listener;
    slot.addListener (&listener);

    // Each swatch is built from its index. The lambdas capture the array element by reference,
    // which stays valid because std::array elements never move.
    std::array<ColorRadioButton, 7> swatches { 0, 1, 2, 3, 4, 5, 6 };
    int clicks[7] = {};
    for (auto& s : swatches)
    {
        s.selectedColour.referTo (slot);
        s.onClick = [&clicks, &s] { ++clicks[s.index]; };
    }

    swatches[2].mouseDown (makeMouseEvent (swatches[2], { 7.0f, 7.0f }));
    EXPECT_EQ (static_cast<int> (slot.getValue()), 2);
    EXPECT_TRUE (slot.getValue().isInt());
    EXPECT_EQ (clicks[2], 1);
    EXPECT_EQ (listener.changes, 0) << "value notifications are asynchronous";
    // pumpUntil pumps messages until the condition holds, failing the assertion if it never does.
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return listener.changes == 1; }));

    // Again, with the other mouse button: the slot stays, so nobody is told, but onClick runs.
    swatches[2].mouseDown (makeMouseEvent (swatches[2], { 7.0f, 7.0f }, juce::ModifierKeys::rightButtonModifier));
    testing_support::pumpMessages (100);
    EXPECT_EQ (clicks[2], 2);
    EXPECT_EQ (listener.changes, 1);
    EXPECT_EQ (static_cast<int> (slot.getValue()), 2);

    // A swatch without a callback still selects itself.
    swatches[5].onClick = nullptr;
    swatches[5].mouseDown (makeMouseEvent (swatches[5], { 7.0f, 7.0f }));
    EXPECT_EQ (static_cast<int> (slot.getValue()), 5);

    for (int i : { 0, 1, 3, 4, 5, 6 })
        EXPECT_EQ (clicks[i], 0) << i;

    slot.removeListener (&listener);
}

//==============================================================================
namespace
{
/** A help screen that records the pages it would open instead of starting a browser. */
struct RecordingHelpScreen : HelpScreen
{
    // Records the full URL text, parameters included, in place of opening it.
    void openSupportPage (const juce::URL& page) override { openedPages.add (page.toString (true)); }
    juce::StringArray openedPages;
};

/** Stands in for the main view: records the clicks handed on to it. */
struct RecordingParent : juce::Component
{
    // Keeps each forwarded event's position and event component, so a test can check the event was
    // passed on unchanged.
    void mouseDown (const juce::MouseEvent& e) override
    {
        positions.push_back (e.position);
        eventComponents.push_back (e.eventComponent);
    }

    std::vector<juce::Point<float>> positions;
    std::vector<juce::Component*> eventComponents;
};

struct HelpScreenFixture : ::testing::Test
{
    HelpScreenFixture()
    {
        // addChildComponent leaves the help screen hidden until setVisible shows it, as the owning
        // view would.
        parent.setBounds (0, 0, 849, 542);
        parent.addChildComponent (help);
        help.setBounds (49, 41, 608, 462);
        help.setVisible (true);
    }

    // x and y are in the help screen's coordinates because the event targets it.
    void click (int x, int y) { help.mouseDown (makeMouseEvent (help, juce::Point<int> (x, y).toFloat())); }

    RecordingParent parent;
    RecordingHelpScreen help;
};
} // namespace

// Before the first resize, closeArea is empty while supportLinkArea is already set. After any
// setSize both hold fixed design coordinates, not scaled ones.
TEST (HelpScreenTest, HotAreasBeforeAndAfterTheFirstLayout)
{
    HelpScreen help;
    EXPECT_FALSE (help.isVisible());
    EXPECT_EQ (help.closeArea, juce::Rectangle<int>());
    EXPECT_EQ (help.supportLinkArea, juce::Rectangle<int> (240, 400, 260, 25));

    // Whatever the size, the areas stay in the picture's design coordinates.
    for (const auto& size : { juce::Point<int> (608, 462), juce::Point<int> (100, 50) })
    {
        help.setSize (size.x, size.y);
        EXPECT_EQ (help.closeArea, juce::Rectangle<int> (564, 22, 21, 25));
        EXPECT_EQ (help.supportLinkArea, juce::Rectangle<int> (240, 400, 260, 25));
    }

    EXPECT_EQ (juce::URL (HelpScreen::supportPageAddress).getSubPath(), "support");
    EXPECT_TRUE (juce::String (HelpScreen::supportPageAddress).startsWith ("https://"));
}

TEST_F (HelpScreenFixture, ClickOnTheCloseCrossHidesAndHandsTheSameEventToTheParent)
{
    click (564, 22);
    EXPECT_FALSE (help.isVisible());
    ASSERT_EQ (parent.positions.size(), 1u);
    EXPECT_EQ (parent.positions[0], juce::Point<float> (564.0f, 22.0f)) << "still in the help screen's coordinates";
    EXPECT_EQ (parent.eventComponents[0], &help);
    EXPECT_TRUE (help.openedPages.isEmpty());
}

TEST_F (HelpScreenFixture, ClicksOutsideTheHotAreasChangeNothing)
{
    // Just past the close cross's right and bottom edges, past the link's, and plain page.
    for (const auto& p : { juce::Point<int> (585, 47), juce::Point<int> (585, 30), juce::Point<int> (570, 47),
                           juce::Point<int> (500, 425), juce::Point<int> (239, 410), juce::Point<int> (10, 10) })
    {
        click (p.x, p.y);
        EXPECT_TRUE (help.isVisible()) << p.toString();
    }

    EXPECT_TRUE (parent.positions.empty());
    EXPECT_TRUE (help.openedPages.isEmpty());
}

TEST_F (HelpScreenFixture, ClickOnTheSupportLinkOpensTheSupportPage)
{
    click (240, 400);
    click (499, 424);
    EXPECT_TRUE (help.isVisible());
    EXPECT_TRUE (parent.positions.empty());
    ASSERT_EQ (help.openedPages.size(), 2);
    EXPECT_EQ (help.openedPages[0], HelpScreen::supportPageAddress);
    EXPECT_EQ (help.openedPages[1], HelpScreen::supportPageAddress);
}

// Edges are inclusive at the top-left and exclusive at the bottom-right. (370, 410) lies inside
// the link area.
TEST_F (HelpScreenFixture, PointingHandOnlyOverTheHotAreas)
{
    struct Case
    {
        int x, y;
        bool hand;
    };
    const Case cases[] = { { 564, 22, true },  { 584, 46, true },  { 585, 47, false }, { 563, 30, false },
                           { 240, 400, true }, { 499, 424, true }, { 500, 425, false }, { 300, 399, false },
                           { 10, 10, false },  { 370, 410, true } };

    for (const auto& c : cases)
    {
        help.mouseMove (makeMouseEvent (help, juce::Point<int> (c.x, c.y).toFloat()));
        const auto expected = c.hand ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor;
        EXPECT_TRUE (help.getMouseCursor() == expected) << c.x << "," << c.y;
    }
}

// closeArea is still empty, so no point can hit it, and the click neither hides the screen nor
// reaches the parent.
TEST (HelpScreenTest, BeforeItsFirstLayoutNoPointIsOnTheCloseCross)
{
    RecordingParent parent;
    RecordingHelpScreen help;
    parent.addAndMakeVisible (help);

    help.mouseDown (makeMouseEvent (help, { 564.0f, 22.0f }));
    EXPECT_TRUE (help.isVisible());
    EXPECT_TRUE (parent.positions.empty());
}

// The picture is 1240 by 920. At that size the render must equal it, sampled every 7 pixels, and
// at another aspect ratio all four corners must still be drawn.
TEST (HelpScreenTest, PaintsThePictureStretchedOverItsBounds)
{
    const auto picture = resourceImage (BinaryData::Quarvel_Help_Menu_png, BinaryData::Quarvel_Help_Menu_pngSize);
    ASSERT_TRUE (picture.isValid());
    EXPECT_EQ (picture.getBounds(), juce::Rectangle<int> (0, 0, 1240, 920));

    HelpScreen help;
    EXPECT_EQ (help.helpImage.getBounds(), picture.getBounds());

    // At the picture's own size the stretch is a plain copy.
    help.setSize (1240, 920);
    const auto image = snapshot (help);
    int mismatches = 0;
    for (int y = 0; y < 920; y += 7)
        for (int x = 0; x < 1240; x += 7)
            if (image.getPixelAt (x, y).getARGB() != picture.getPixelAt (x, y).getARGB())
                ++mismatches;
    EXPECT_EQ (mismatches, 0);

    // Squeezed to a different aspect ratio it still covers the whole area.
    help.setSize (100, 300);
    const auto squeezed = snapshot (help);
    for (const auto& p : { juce::Point<int> (0, 0), juce::Point<int> (99, 0), juce::Point<int> (0, 299), juce::Point<int> (99, 299) })
        EXPECT_GT (squeezed.getPixelAt (p.x, p.y).getAlpha(), 0) << p.toString();
}

//==============================================================================
namespace
{
// expand picks the maximise bitmap; any other type gets the minimise one.
juce::Image arrowBitmap (TriggerButton::Type type)
{
    return type == TriggerButton::expand
               ? resourceImage (BinaryData::Maximize_arrow_png, BinaryData::Maximize_arrow_pngSize)
               : resourceImage (BinaryData::Minimize_arrow_png, BinaryData::Minimize_arrow_pngSize);
}
} // namespace

// At rest each pixel's alpha matches the bitmap; hovered or pressed it is 0.65 of it within 2. For
// example, a bitmap alpha of 200 expects 130 when hovered.
TEST (TriggerButtonTest, ShowsTheArrowOpaqueAtRestAndAtTwoThirdsAlphaWhenHoveredOrPressed)
{
    for (auto type : { TriggerButton::collapse, TriggerButton::expand })
    {
        SCOPED_TRACE (type);
        const auto bitmap = arrowBitmap (type);
        ASSERT_EQ (bitmap.getBounds(), juce::Rectangle<int> (0, 0, 72, 148));

        TriggerButton button (type);
        EXPECT_EQ (button.getName(), "triggerButton");
        EXPECT_EQ (button.getStyle(), juce::DrawableButton::ImageFitted);
        EXPECT_EQ (button.getEdgeIndent(), 0);
        EXPECT_TRUE (button.getTriggeredOnMouseDown());
        EXPECT_TRUE (button.getMouseCursor() == juce::MouseCursor::PointingHandCursor);

        // At the bitmap's own size, with no edge indent, the arrow maps pixel to pixel.
        button.setBounds (0, 0, 72, 148);
        button.setVisible (true);

        // setState sets the visual state directly, with no mouse involved.
        for (auto state : { juce::Button::buttonNormal, juce::Button::buttonOver, juce::Button::buttonDown })
        {
            button.setState (state);
            const auto image = snapshot (button);
            const float factor = state == juce::Button::buttonNormal ? 1.0f : 0.65f;

            int opaqueSeen = 0;
            for (int y = 0; y < 148; y += 3)
            {
                for (int x = 0; x < 72; x += 3)
                {
                    const auto expectedAlpha = bitmap.getPixelAt (x, y).getAlpha() * factor;
                    ASSERT_NEAR (image.getPixelAt (x, y).getAlpha(), expectedAlpha, 2.0)
                        << "state " << state << " at " << x << "," << y;
                    // Counting fully opaque pixels proves the comparison covered some of the
                    // arrow, not only empty space.
                    opaqueSeen += bitmap.getPixelAt (x, y).getAlpha() == 255 ? 1 : 0;
                }
            }
            EXPECT_GT (opaqueSeen, 0) << "the arrow bitmap has opaque pixels";
        }

        // The owner lets clicks toggle the button; toggled on must look like toggled off,
        // at rest and hovered, with no highlight fill behind the arrow.
        for (auto state : { juce::Button::buttonNormal, juce::Button::buttonOver })
        {
            button.setToggleState (false, juce::dontSendNotification);
            button.setState (state);
            const auto off = snapshot (button);
            button.setToggleState (true, juce::dontSendNotification);
            EXPECT_TRUE (sameImages (snapshot (button), off)) << "state " << state;
        }
    }
}

TEST (TriggerButtonTest, ClickFiresOnMouseDown)
{
    TriggerButton button (TriggerButton::expand);
    button.setBounds (0, 0, 18, 37);
    button.setVisible (true);

    int clicks = 0;
    button.onClick = [&clicks] { ++clicks; };

    // The override is called through a juce::Component reference. With triggered-on-mouse-down
    // set, the press alone fires onClick once.
    static_cast<juce::Component&> (button).mouseDown (makeMouseEvent (button, { 9.0f, 18.0f }));
    EXPECT_EQ (clicks, 1);
}

TEST (TriggerButtonTest, AnUnknownTypeShowsNothing)
{
    // A Type made from 2, which is neither collapse nor expand: nothing is drawn at rest or
    // hovered.
    TriggerButton button (static_cast<TriggerButton::Type> (2));
    button.setBounds (0, 0, 72, 148);
    button.setVisible (true);

    for (auto state : { juce::Button::buttonNormal, juce::Button::buttonOver })
    {
        button.setState (state);
        const auto image = snapshot (button);
        for (int y = 0; y < 148; ++y)
            ASSERT_TRUE (rowIsEmpty (image, y)) << "row " << y;
    }
}
