/*
 * Tests the control panel of the Tessmer view that ViewRig builds from a processor block. Sliders,
 * camera text fields and toggles take their first values from the block, limited to their ranges.
 * Queued notifications write the edited values back, which is why the tests pump messages before
 * reading the block again. Other tests pin the child order and hidden start, the layout at the
 * main view's size, and how the colour chooser closes. Reset View and the mouse wheel move the eye
 * at once and reach the block only through the camera fields' texts.
 */
#include <gtest/gtest.h>

#include "ViewFixture.h"

using namespace view_testing;
using testing_support::pumpMessages;

TEST (TessmerControls, BandCountSliderAtConstruction)
{
    // Only the band count is set with notification: its callback runs once when the slider
    // had to move from the 2 that its range gives it, and stores the limited value.
    struct Case
    {
        // Per case: the block's numBuckets before construction, the slider value shown, numBuckets
        // after pumping, and bandCount after pumping, which stays -7 when the callback did not
        // run.
        int inBlock, shown, afterwards, bandCountAfterwards;
    };

    // 75 moves the slider from 2, so the callback stores 75 in both fields. 150 is limited to 100
    // and stored. 2 does not move the slider, so nothing runs. 0 is shown as 2 but again causes no
    // move, so the block keeps 0.
    for (auto c : { Case { 75, 75, 75, 75 }, Case { 150, 100, 100, 100 }, Case { 2, 2, 2, -7 }, Case { 0, 2, 0, -7 } })
    {
        ViewRig rig;
        rig.block().numBuckets.store (c.inBlock);
        rig.block().bandpassBank.bandCount.store (-7); // tells whether the callback ran

        auto& view = rig.build();
        EXPECT_EQ (TessmerProbe::bucketSlider (view).getValue(), (double) c.shown) << c.inBlock;

        // juce::sendNotification delivers slider callbacks asynchronously, so messages are pumped
        // before the block is read.
        pumpMessages (100);
        EXPECT_EQ (rig.block().numBuckets.load(), c.afterwards) << c.inBlock;
        EXPECT_EQ (rig.block().bandpassBank.bandCount.load(), c.bandCountAfterwards) << c.inBlock;
    }
}

TEST (TessmerControls, OutOfRangeBlockValuesStayInTheBlockAtConstruction)
{
    ViewRig rig;
    // 1500 lies above the history slider's limit of 1000, and 0.5 above the convergence slider's
    // 0.2. Both sliders show their limits without notifying, so after pumping the block still
    // holds its own values.
    rig.block().history.store (1500.0f);
    rig.block().convergence.store (0.5f); // as a stopped transport leaves it

    auto& view = rig.build();
    EXPECT_EQ (TessmerProbe::historySlider (view).getValue(), 1000.0);
    EXPECT_EQ (TessmerProbe::convergenceSlider (view).getValue(), 0.2);
    EXPECT_EQ (TessmerProbe::convergenceSliderValue (view), 0.2f);

    pumpMessages (100);
    EXPECT_EQ (rig.block().history.load(), 1500.0f);
    EXPECT_EQ (rig.block().convergence.load(), 0.5f);
}

TEST (TessmerControls, HelloWorldCameraPassesThroughSixDigitTexts)
{
    ViewRig rig;
    auto& block = rig.block();

    // The start preset's exact values.
    ASSERT_EQ (block.cameraAngle.load(), -12.57037353515625f);
    ASSERT_EQ (block.cameraPosition[0].load(), 0.0f);
    ASSERT_EQ (block.cameraPosition[1].load(), 1.617799997329712f);
    ASSERT_EQ (block.cameraPosition[2].load(), 1.306519985198975f);

    // Copied under colourLock, so the later comparison uses one consistent set.
    std::array<juce::Colour, 6> colours;
    {
        const juce::ScopedLock lock (block.colourLock);
        colours = block.colours;
    }

    auto& view = rig.build();
    // The texts show six significant digits with trailing zeros dropped: -12.57037… becomes
    // -12.5704, and the positions become 1.6178 and 1.30652.
    EXPECT_EQ (view.cameraAngleEditor.getText(), "-12.5704");
    EXPECT_EQ (TessmerProbe::cameraXEditor (view).getText(), "0");
    EXPECT_EQ (TessmerProbe::cameraYEditor (view).getText(), "1.6178");
    EXPECT_EQ (TessmerProbe::cameraZEditor (view).getText(), "1.30652");

    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ (view.colourEditors[i].getText(), colours[i].toString()) << i;

    pumpMessages (100);
    // Pumping lets each field's callback parse its text back into the block. The angle becomes
    // -12.5704 as a float, while 1.6178 and 1.30652 parse to the same floats the preset held, so
    // the positions do not change.
    EXPECT_EQ (block.cameraAngle.load(), -12.57040023803711f); // rounded through the text
    EXPECT_EQ (block.cameraPosition[0].load(), 0.0f);
    EXPECT_EQ (block.cameraPosition[1].load(), 1.617799997329712f);
    EXPECT_EQ (block.cameraPosition[2].load(), 1.306519985198975f);

    const juce::ScopedLock lock (block.colourLock);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ (block.colours[i].getARGB(), colours[i].getARGB()) << "colour " << i << " changed";
}

TEST (TessmerControls, ResetViewMovesTheEyeAtOnceAndTheBlockThroughTheFields)
{
    ViewRig rig;
    auto& view = rig.build();
    pumpMessages (100);

    auto& block = rig.block();
    block.cameraAngle.store (-20.0f);
    block.cameraPosition[0].store (7.0f);
    // Set without notification, so the reset does not change this field's text and no update for X
    // follows.
    TessmerProbe::cameraXEditor (view).setText ("0", false); // already shows its reset text

    // Called directly: the angle and currentCameraPosition change at once, and the fields receive
    // the reset texts.
    TessmerProbe::resetViewButton (view).onClick();

    EXPECT_EQ (block.cameraAngle.load(), 0.0f);
    EXPECT_EQ (block.currentCameraPosition[0].load(), 0.0f);
    EXPECT_EQ (block.currentCameraPosition[1].load(), 1.338403f);
    EXPECT_EQ (block.currentCameraPosition[2].load(), 0.480469f);
    EXPECT_EQ (view.cameraAngleEditor.getText(), "0");
    EXPECT_EQ (TessmerProbe::cameraXEditor (view).getText(), "0");
    EXPECT_EQ (TessmerProbe::cameraYEditor (view).getText(), "1.3384");
    EXPECT_EQ (TessmerProbe::cameraZEditor (view).getText(), "0.480469");

    pumpMessages (100);
    EXPECT_EQ (block.cameraAngle.load(), 0.0f);
    EXPECT_EQ (block.cameraPosition[0].load(), 7.0f); // its field's text did not change
    // Y comes from the text 1.3384, not from the default 1.338403, so it differs from
    // defaultCameraPosition.
    EXPECT_EQ (block.cameraPosition[1].load(), 1.3384f);
    EXPECT_NE (block.cameraPosition[1].load(), block.defaultCameraPosition[1]);
    EXPECT_EQ (block.cameraPosition[2].load(), 0.480469f);
}

TEST (TessmerControls, RainbowFollowsTheToggleOnlyWhenItChanges)
{
    ViewRig rig;
    rig.block().rainbow.store (true);
    auto& view = rig.build();
    EXPECT_TRUE (view.rainbowToggle.getToggleState());
    EXPECT_TRUE (TessmerProbe::rainbowToggleState (view));

    // The main view switches it off when a line colour is picked.
    view.rainbowToggle.setToggleState (false, juce::sendNotification);
    // The toggle callback writes both the block and the view's own flag at once, with no pumping
    // needed.
    EXPECT_FALSE (rig.block().rainbow.load());
    EXPECT_FALSE (TessmerProbe::rainbowToggleState (view));

    // Storing true without going through the toggle shows that an unchanged state runs no callback
    // to overwrite it.
    rig.block().rainbow.store (true);
    view.rainbowToggle.setToggleState (false, juce::sendNotification); // already off: nothing runs
    EXPECT_TRUE (rig.block().rainbow.load());
}

TEST (TessmerControls, InvertAndRenderPointsToggles)
{
    ViewRig rig;
    auto& view = rig.build();
    auto& invertCamera = TessmerProbe::invertCameraToggle (view);
    auto& invertThickness = TessmerProbe::invertLineThicknessToggle (view);

    // Without notification the toggles move, but the view's flags stay false.
    invertCamera.setToggleState (true, juce::dontSendNotification);
    invertThickness.setToggleState (true, juce::dontSendNotification);
    EXPECT_FALSE (TessmerProbe::invertCamera (view));
    EXPECT_FALSE (TessmerProbe::invertLineThickness (view));

    // Each callback flips its flag, whatever its toggle shows.
    invertCamera.setToggleState (false, juce::sendNotification);
    invertThickness.setToggleState (false, juce::sendNotification);
    EXPECT_TRUE (TessmerProbe::invertCamera (view));
    EXPECT_TRUE (TessmerProbe::invertLineThickness (view));
    // Calling onClick directly flips each flag again.
    invertCamera.onClick();
    invertThickness.onClick();
    EXPECT_FALSE (TessmerProbe::invertCamera (view));
    EXPECT_FALSE (TessmerProbe::invertLineThickness (view));

    auto& points = TessmerProbe::renderPointsToggle (view);
    EXPECT_FALSE (TessmerProbe::pointSizeSlider (view).isVisible());
    // Switching points on shows the point size slider, and switching them off hides it again.
    points.setToggleState (true, juce::sendNotification);
    EXPECT_TRUE (TessmerProbe::renderPoints (view));
    EXPECT_TRUE (TessmerProbe::pointSizeSlider (view).isVisible());
    points.setToggleState (false, juce::sendNotification);
    EXPECT_FALSE (TessmerProbe::renderPoints (view));
    EXPECT_FALSE (TessmerProbe::pointSizeSlider (view).isVisible());
}

TEST (TessmerControls, EveryControlStartsHidden)
{
    ViewRig rig;
    auto& view = rig.build();
    // 28 children, each hidden at first; the index checks below pin their order.
    ASSERT_EQ (view.getNumChildComponents(), 28);

    for (auto* child : view.getChildren())
        EXPECT_FALSE (child->isVisible()) << child->getName();

    EXPECT_EQ (view.getChildComponent (0)->getName(), "Bucket");
    EXPECT_EQ (view.getChildComponent (12), &view.rainbowToggle);
    EXPECT_EQ (view.getChildComponent (13), &view.cameraAngleEditor);
    EXPECT_EQ (view.getChildComponent (20), &view.colourEditors[0]);
    EXPECT_EQ (view.getChildComponent (26), &view.colourPicker);
    EXPECT_EQ (view.getChildComponent (27), &view.closeColourPickerButton);
    EXPECT_EQ (view.closeColourPickerButton.getName(), "CloseButton");
}

TEST (TessmerControls, LayoutAtTheMainViewsPlace)
{
    ViewRig rig;
    juce::Component parent;
    // Expected bounds are relative to the view, not to the parent.
    parent.setBounds (0, 0, 849, 542);
    auto& view = rig.build();
    parent.addAndMakeVisible (view);
    view.setBounds (49, 41, 608, 462);

    const std::vector<std::pair<const char*, juce::Rectangle<int>>> expected {
        { "bucketLabel", { 0, 0, 76, 50 } },
        { "bucketSlider", { 0, 23, 76, 50 } },
        { "energyLabel", { 0, 60, 76, 50 } },
        { "energySlider", { 0, 84, 76, 50 } },
        { "historySlider", { 0, 160, 76, 50 } },
        { "pointSizeSlider", { 0, 400, 76, 50 } },
        { "resetViewButton", { 10, 423, 60, 20 } },
        { "cameraAngleEditor", { 10, 443, 60, 20 } },
        { "cameraZEditor", { 220, 443, 60, 20 } },
        { "invertCameraToggle", { 482, 195, 150, 50 } },
        { "invertLineThicknessToggle", { 482, 225, 100, 50 } },
        { "colourEditor5", { 482, 375, 100, 20 } },
        { "rainbowToggle", { 482, 400, 76, 15 } },
    };

    for (auto& [name, bounds] : expected)
        EXPECT_EQ (TessmerProbe::child (view, name).getBounds(), bounds) << name;

    EXPECT_EQ (view.colourPicker.getBounds(), juce::Rectangle<int> (422, 10, 180, 90));
    EXPECT_EQ (view.closeColourPickerButton.getBounds(), juce::Rectangle<int> (426, 15, 10, 10));
    // viewWidth and viewHeight follow the view's bounds, 608 by 462.
    EXPECT_EQ (TessmerProbe::viewWidth (view), 608.0f);
    EXPECT_EQ (TessmerProbe::viewHeight (view), 462.0f);

    // A scale transform on the view, as the main view applies, leaves the sizes alone.
    view.setTransform (juce::AffineTransform::scale (0.5f));
    // Still 608 after halving, because a JUCE transform leaves a component's bounds unchanged.
    EXPECT_EQ (TessmerProbe::viewWidth (view), 608.0f);
    parent.removeChildComponent (&view);
}

TEST (TessmerControls, ChooserClosesByItsButtonOrAPressInsideIt)
{
    ViewRig rig;
    juce::Component parent;
    parent.setBounds (0, 0, 849, 542);
    auto& view = rig.build();
    parent.addAndMakeVisible (view);
    view.setBounds (49, 41, 608, 462);

    auto show = [&]
    {
        view.colourPicker.setVisible (true);
        view.closeColourPickerButton.setVisible (true);
    };

    show();
    // The button's onClick hides both the chooser and itself.
    view.closeColourPickerButton.onClick();
    EXPECT_FALSE (view.colourPicker.isVisible());
    EXPECT_FALSE (view.closeColourPickerButton.isVisible());
    view.closeColourPickerButton.onClick(); // already hidden: stays so
    EXPECT_FALSE (view.colourPicker.isVisible());

    auto press = [&] (int x, int y)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const juce::Point<float> at ((float) x, (float) y);
        // The position is given in the view's coordinates, the same space as the button's bounds.
        const juce::MouseEvent event (source, at, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &view, &view,
                                      juce::Time::getCurrentTime(), at, juce::Time::getCurrentTime(), 1, false);
        view.mouseDown (event);
    };

    // The close button lies at (426, 15, 10, 10): right and bottom edges are outside.
    for (auto outside : { juce::Point<int> (436, 15), juce::Point<int> (426, 25), juce::Point<int> (425, 15), juce::Point<int> (100, 100) })
    {
        show();
        press (outside.x, outside.y);
        EXPECT_TRUE (view.colourPicker.isVisible()) << outside.toString();
        EXPECT_TRUE (view.closeColourPickerButton.isVisible()) << outside.toString();
    }

    // Opposite corners of the button, both inside.
    for (auto inside : { juce::Point<int> (426, 15), juce::Point<int> (435, 24) })
    {
        show();
        press (inside.x, inside.y);
        EXPECT_FALSE (view.colourPicker.isVisible()) << inside.toString();
        EXPECT_FALSE (view.closeColourPickerButton.isVisible()) << inside.toString();
    }

    parent.removeChildComponent (&view);
}

TEST (TessmerControls, WheelMovesTheEyeAlongTheViewDirection)
{
    ViewRig rig;
    auto& view = rig.build();
    pumpMessages (100);

    auto& block = rig.block();
    for (size_t i = 0; i < 3; ++i)
    {
        // The block holds 0 and the eye holds 1, so every field the wheel rewrites shows up in the
        // block after pumping.
        block.cameraPosition[i].store (0.0f);
        block.currentCameraPosition[i].store (1.0f);
    }

    auto wheel = [&] (float amount)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        const juce::MouseEvent event (source, {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &view, &view,
                                      juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 0, false);
        juce::MouseWheelDetails details {};
        details.deltaX = 3.0f; // plays no part
        details.deltaY = amount;
        view.mouseWheelMove (event, details);
    };

    // Nothing drawn yet: the forward vector is (0, 0, -1).
    wheel (0.25f);
    EXPECT_EQ (block.currentCameraPosition[0].load(), 1.0f);
    EXPECT_EQ (block.currentCameraPosition[1].load(), 1.0f);
    EXPECT_EQ (block.currentCameraPosition[2].load(), 0.75f);
    EXPECT_EQ (TessmerProbe::cameraZEditor (view).getText(), "0.75");

    // Pumping delivers the text of each field the wheel changed into cameraPosition.
    pumpMessages (100);
    EXPECT_EQ (block.cameraPosition[0].load(), 1.0f); // the field's text went from "0" to "1"
    EXPECT_EQ (block.cameraPosition[2].load(), 0.75f);

    // An amount of 0 changes no text, so nothing reaches the block.
    block.cameraPosition[2].store (5.0f);
    wheel (0.0f);
    pumpMessages (100);
    EXPECT_EQ (block.cameraPosition[2].load(), 5.0f);
}
