/*
 * Drives the plugin editor through real mouse, wheel and key events sent to its window peer, and
 * checks the result both on the main view's children and in the processor's shared block.
 * MainViewTest builds on EditorTest's open, close, view, block and presetsFolder helpers and adds
 * click helpers that send events and then pump the message loop, because many handlers answer
 * asynchronously. Preset tests first write a file with writePresetFile and then select it in the
 * combo box, where user files carry ids from 100 up and id 1 is the factory start preset.
 * saveThroughDialog schedules a self-repeating timer callback before the click that opens the
 * dialog, so it can fill and close the dialog from inside its modal loop. designTable lists each
 * child's unscaled design bounds, which the layout test expects at every scale, with the scale
 * carried by the child's transform.
 */
#include <gtest/gtest.h>

#include "EditorFixture.h"

#include <functional>
#include <memory>

using testing_support::pumpMessages;
using testing_support::pumpUntil;

namespace
{
/** A preset file as the preset manager writes them, with a few values of our choosing. */
void writePresetFile (const juce::File& file, float cameraAngle, int history)
{
    // The values differ from the factory start preset (75 buckets, -500 dB, as the arrow test
    // shows), so a successful load shows up in the block.
    juce::XmlElement xml ("Parameters");
    xml.setAttribute ("name", file.getFileNameWithoutExtension());
    xml.setAttribute ("bucket", 40);
    xml.setAttribute ("energy", -90);
    xml.setAttribute ("history", history);
    xml.setAttribute ("convergence", 0.05);
    xml.setAttribute ("interval", 0.03);
    // Six line colours, color0 to color5, whose text ends in the slot digit; for example color4 is
    // "ff102034", which the preset-load test expects on swatch 4.
    for (int i = 0; i < 6; ++i)
        xml.setAttribute ("color" + juce::String (i), "ff10203" + juce::String (i));
    // The background is stored apart from the line colours, and swatch 6 shows it.
    xml.setAttribute ("background", "ff202020");
    xml.setAttribute ("rainbow", 0);
    // The tilt angle the height slider follows; x, y and z are the camera coordinates.
    xml.setAttribute ("cameraPosition", cameraAngle);
    xml.setAttribute ("x", 0.0);
    xml.setAttribute ("y", 1.5);
    xml.setAttribute ("z", 1.25);
    // An ASSERT in a void helper returns only from this helper, so the calling test goes on even
    // if the file could not be written.
    ASSERT_TRUE (xml.writeTo (file));
}

/** The editor fed with real mouse and wheel events through its window. */
class MainViewTest : public EditorTest
{
protected:
    /** A press and release of the left button at a point of the editor's window. */
    void click (juce::Point<float> where)
    {
        // The peer only exists while the editor is on the desktop; without it there is no window
        // to send events to.
        auto* peer = editor->getPeer();
        ASSERT_NE (peer, nullptr);
        const auto mouse = juce::MouseInputSource::InputSourceType::mouse;
        // Press and release share one time base, and the release comes 10 ms later, so the two
        // arrive as separate, ordered events.
        const auto time = juce::Time::currentTimeMillis();
        peer->handleMouseEvent (mouse, where, juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, time);
        peer->handleMouseEvent (mouse, where, juce::ModifierKeys(), 1.0f, 0.0f, time + 10);
        // Handlers that post their work to the message loop must run before the caller checks
        // anything.
        pumpMessages (30);
    }

    /** Clicks the centre of a child of the main view, wherever the scale puts it. */
    void clickOn (juce::Component& child)
    {
        // getLocalArea applies the child's scale transform. For example, at scale 0.5 the save
        // button's design bounds (768, 59, 20, 20) map to a centre of (389, 34.5).
        click (view().getLocalArea (&child, child.getLocalBounds().toFloat()).getCentre());
    }

    // The context is detached while the help page covers the view, so no frames are drawn; these
    // tests use this to tell whether rendering is live.
    bool contextAttached() { return juce::OpenGLContext::getContextAttachedTo (view().tessmer) != nullptr; }

    /** Clicks the save button and, from inside the dialog's own modal loop, reads the
        prefilled name, types `name` and presses `button`. Returns the prefilled name. */
    juce::String saveThroughDialog (const juce::String& name, const juce::String& button = "Save")
    {
        // Both locals are captured by reference, so the callback must not run after this function
        // returns.
        juce::String prefilled;
        bool pressed = false;

        // The function holds its own shared pointer so it can reschedule itself. Clearing it
        // before returning ends that self-reference and stops further retries.
        auto drive = std::make_shared<std::function<void()>>();
        *drive = [&, drive]
        {
            // Polls every 10 ms until the dialog is the modal component; timers keep firing inside
            // a modal loop.
            auto* dialog = dynamic_cast<CreatePresetWindow*> (juce::Component::getCurrentlyModalComponent());
            if (dialog == nullptr)
            {
                juce::Timer::callAfterDelay (10, *drive);
                return;
            }

            // Reads the text before overwriting it, so the caller learns what the dialog offered,
            // and setText sends a change notification as typing would.
            auto* nameEditor = dialog->getTextEditor ("PresetName");
            prefilled = nameEditor->getText();
            nameEditor->setText (name, true);

            // Only direct children are searched, and a button is matched by its text. If none
            // matches, the dialog stays modal and the wait below fails.
            for (auto* child : dialog->getChildren())
                if (auto* b = dynamic_cast<juce::Button*> (child); b != nullptr && b->getButtonText() == button)
                    b->triggerClick();

            // The flag is set once the callback has acted; the wait also requires the dialog to be
            // gone, since the click can take effect on a later message.
            pressed = true;
        };

        // Scheduled before the click, so the callback fires whether the dialog runs its own loop
        // inside the click or opens later while messages are pumped.
        juce::Timer::callAfterDelay (10, *drive);
        clickOn (view().savePresetButton);
        // Fails if the dialog never appeared or never closed.
        EXPECT_TRUE (pumpUntil ([&] { return pressed && juce::Component::getCurrentlyModalComponent() == nullptr; }));
        *drive = nullptr;
        return prefilled;
    }

};

// One row of the layout check: a name for the trace, an accessor into the main view, and the
// child's bounds in design pixels.
struct Placement
{
    const char* name;
    // An accessor rather than a pointer, because each case opens a fresh MainComponent.
    std::function<juce::Component&(MainComponent&)> child;
    // Bounds before the transform, so they are the same at every scale.
    juce::Rectangle<int> design;
};

// Built once on first use. The view and the help page share one area, and expand and collapse
// share one spot.
const std::vector<Placement>& designTable()
{
    static const std::vector<Placement> table {
        { "swatch 0", [] (MainComponent& m) -> juce::Component& { return m.colorButtons[0]; }, { 716, 331, 15, 15 } },
        { "swatch 3", [] (MainComponent& m) -> juce::Component& { return m.colorButtons[3]; }, { 776, 331, 15, 15 } },
        { "swatch 5", [] (MainComponent& m) -> juce::Component& { return m.colorButtons[5]; }, { 816, 331, 15, 15 } },
        { "swatch 6", [] (MainComponent& m) -> juce::Component& { return m.colorButtons[6]; }, { 767, 404, 15, 15 } },
        { "view", [] (MainComponent& m) -> juce::Component& { return m.tessmer; }, { 49, 41, 608, 462 } },
        { "tilt", [] (MainComponent& m) -> juce::Component& { return m.heightSlider; }, { 748, 82, 55, 200 } },
        { "presets", [] (MainComponent& m) -> juce::Component& { return m.presetBox; }, { 729, 40, 96, 17 } },
        { "save", [] (MainComponent& m) -> juce::Component& { return m.savePresetButton; }, { 768, 59, 20, 20 } },
        { "prev", [] (MainComponent& m) -> juce::Component& { return m.prevPresetButton; }, { 716, 37, 20, 20 } },
        { "next", [] (MainComponent& m) -> juce::Component& { return m.nextPresetButton; }, { 815, 37, 20, 20 } },
        { "help", [] (MainComponent& m) -> juce::Component& { return m.helpScreen; }, { 49, 41, 608, 462 } },
        { "version", [] (MainComponent& m) -> juce::Component& { return m.versionLabel; }, { 52, 456, 602, 44 } },
        { "expand", [] (MainComponent& m) -> juce::Component& { return m.expandButton; }, { 673, 253, 18, 37 } },
        { "collapse", [] (MainComponent& m) -> juce::Component& { return m.collapseButton; }, { 673, 253, 18, 37 } },
    };
    return table;
}
} // namespace

//==============================================================================
TEST_F (MainViewTest, LaysOutTheDesignAtFullAndHalfScale)
{
    // helpButtonArea is a plain rectangle in main-view coordinates, so, unlike the children, it is
    // expected already scaled.
    struct Case
    {
        int height;
        float scale;
        juce::Rectangle<int> helpButton;
    };

    // The half-scale area drops fractions: 757 * 0.5 = 378.5 gives 378, and the width 39 * 0.5 =
    // 19.5 gives 19.
    for (const auto& c : { Case { 542, 1.0f, { 757, 476, 39, 36 } }, Case { 271, 0.5f, { 378, 238, 19, 18 } } })
    {
        SCOPED_TRACE (c.height);
        // These two heights give scales 1 and 0.5.
        auto& m = open (c.height);

        EXPECT_EQ (m.scale, c.scale);
        EXPECT_EQ (m.helpButtonArea, c.helpButton);

        for (const auto& p : designTable())
        {
            SCOPED_TRACE (p.name);
            auto& child = p.child (m);
            EXPECT_EQ (child.getBounds(), p.design);
            // A child's own bounds never change; only its transform carries the scale.
            EXPECT_TRUE (child.getTransform() == juce::AffineTransform::scale (c.scale));
        }

        // Closed before the next open, so each height starts from a new editor.
        close();
    }
}

TEST_F (MainViewTest, StartsWithTheHelpClosedAndTheVersionReady)
{
    auto& m = open();

    EXPECT_FALSE (m.helpScreen.isVisible());
    EXPECT_FALSE (m.versionLabel.isVisible());
    EXPECT_TRUE (m.tessmer.isVisible());
    EXPECT_TRUE (contextAttached());
    EXPECT_FALSE (m.tessmer.colourPicker.isVisible());
    // Only the prefix is fixed; the rest is checked by length alone, so it may change between
    // builds but not in width.
    EXPECT_TRUE (m.versionLabel.getText().startsWith ("v1.0.1, Build date: "));
    EXPECT_EQ (m.versionLabel.getText().length(), juce::String ("v1.0.1, Build date: Feb 19 2025").length());
}

TEST_F (MainViewTest, EyeLogoOpensHelpAndTheCrossClosesItAtEveryScale)
{
    // Four heights, the first two being the half and full scales of the layout test.
    for (const int height : { 271, 542, 813, 1084 })
    {
        SCOPED_TRACE (height);
        auto& m = open (height);

        // Already in main-view coordinates, so its centre is clicked with no conversion.
        click (m.helpButtonArea.toFloat().getCentre());
        EXPECT_TRUE (m.helpScreen.isVisible());
        EXPECT_TRUE (m.versionLabel.isVisible());
        EXPECT_FALSE (m.tessmer.isVisible());
        EXPECT_FALSE (contextAttached()); // no frame is drawn behind the help page

        // The close cross, (564, 22, 21, 25) in the help page's own design pixels.
        click (m.getLocalPoint (&m.helpScreen, juce::Point<float> (575.0f, 34.0f)));
        // The help page, the version label and the view change visibility together in both
        // directions.
        EXPECT_FALSE (m.helpScreen.isVisible());
        EXPECT_FALSE (m.versionLabel.isVisible());
        EXPECT_TRUE (m.tessmer.isVisible());
        EXPECT_TRUE (contextAttached());

        close();
    }
}

TEST_F (MainViewTest, ClickOnThePanelSurfaceClosesHelpAndNothingElse)
{
    auto& m = open();
    // With help closed, a click on the bare panel changes nothing.
    click ({ 700.0f, 500.0f }); // panel background below the swatches, left of the logo
    EXPECT_FALSE (m.helpScreen.isVisible());
    EXPECT_TRUE (m.tessmer.isVisible());

    click (m.helpButtonArea.toFloat().getCentre());
    ASSERT_TRUE (m.helpScreen.isVisible());
    // The same spot closes help once it is open, and rendering resumes.
    click ({ 700.0f, 500.0f });
    EXPECT_FALSE (m.helpScreen.isVisible());
    EXPECT_TRUE (contextAttached());
}

TEST_F (MainViewTest, HelpOverAnOpenChooserHidesItWithTheViewAndBringsItBack)
{
    auto& m = open();
    clickOn (m.colorButtons[1]);
    ASSERT_TRUE (m.tessmer.colourPicker.isVisible());

    click (m.helpButtonArea.toFloat().getCentre());
    // Checked with isShowing because the picker hides with its parent view; its own visibility is
    // kept, which lets it come back below.
    EXPECT_FALSE (m.tessmer.colourPicker.isShowing());

    click ({ 700.0f, 500.0f });
    EXPECT_TRUE (m.tessmer.colourPicker.isShowing());
    EXPECT_TRUE (m.tessmer.closeColourPickerButton.isShowing());
}

TEST_F (MainViewTest, CollapsedPanelHidesTheLogo)
{
    auto& m = open();
    clickOn (m.collapseButton);
    // The width changes on a later message, so this waits for the narrow design rather than
    // checking at once.
    ASSERT_TRUE (pumpUntil ([&] { return editor->getWidth() == 707; }));

    // The logo lies beyond the narrow design: nothing there to click.
    EXPECT_FALSE (m.getLocalBounds().contains (m.helpButtonArea.getCentre()));
    EXPECT_FALSE (m.helpScreen.isVisible());
}

//==============================================================================
TEST_F (MainViewTest, EscapeHidesTheChooserAndEveryKeyIsConsumed)
{
    auto& m = open();
    clickOn (m.colorButtons[0]);
    ASSERT_TRUE (m.tessmer.colourPicker.isVisible());
    ASSERT_TRUE (m.tessmer.closeColourPickerButton.isVisible());

    // Keys come from a focused child that leaves them alone, here the preset list.
    m.presetBox.comboBox.grabKeyboardFocus();
    auto* peer = editor->getPeer();
    // Whether the combo box really got focus depends on the window having focus on the test
    // machine. If it did, the key goes through the peer and up the focus chain; otherwise
    // keyPressed is called directly.
    const bool usedByFocusedChain = m.presetBox.comboBox.hasKeyboardFocus (false);

    const auto escape = juce::KeyPress (juce::KeyPress::escapeKey);
    // Escape is reported as used and closes both the picker and its close button.
    EXPECT_TRUE (usedByFocusedChain ? peer->handleKeyPress (escape) : m.keyPressed (escape));
    EXPECT_FALSE (m.tessmer.colourPicker.isVisible());
    EXPECT_FALSE (m.tessmer.closeColourPickerButton.isVisible());

    // Hidden already: nothing changes, still consumed; so is any other key.
    EXPECT_TRUE (m.keyPressed (escape));
    EXPECT_FALSE (m.tessmer.colourPicker.isVisible());
    // Every key returns true, including ones with no action here.
    EXPECT_TRUE (m.keyPressed (juce::KeyPress ('q')));
    EXPECT_TRUE (m.keyPressed (juce::KeyPress (juce::KeyPress::F5Key)));
}

//==============================================================================
TEST_F (MainViewTest, SwatchClickSelectsItsSlotAndShowsItsColour)
{
    auto& m = open();
    pumpMessages (50);

    for (const int slot : { 2, 6, 0 })
    {
        SCOPED_TRACE (slot);
        clickOn (m.colorButtons[(size_t) slot]);
        // selectedColour holds the slot index of the last swatch clicked.
        EXPECT_EQ ((int) processor->selectedColour.getValue(), slot);
        EXPECT_TRUE (m.tessmer.colourPicker.isVisible());
        EXPECT_TRUE (m.tessmer.closeColourPickerButton.isVisible());
        // The picker takes the swatch's colour asynchronously, hence the wait.
        EXPECT_TRUE (pumpUntil ([&] { return m.tessmer.colourPicker.getCurrentColour() == m.colorButtons[(size_t) slot].colour; }));
    }

    // Colours are read under colourLock, as every read and write of the block's colours in these
    // tests is.
    const juce::ScopedLock lock (block().colourLock);
    // Slot 6 mirrors the background; slots 0 to 5 mirror the line colours.
    EXPECT_EQ (m.colorButtons[6].colour, block().background);
    EXPECT_EQ (m.colorButtons[2].colour, block().colours[2]);
}

TEST_F (MainViewTest, PickingALineColourTurnsRainbowOffAndStoresTheColour)
{
    auto& m = open();
    pumpMessages (50);
    // A precondition: rainbow must be on so that turning it off can be seen.
    ASSERT_TRUE (block().rainbow.load()); // the start preset colours by rainbow
    ASSERT_TRUE (m.tessmer.rainbowToggle.getToggleState());

    clickOn (m.colorButtons[3]);
    const auto picked = juce::Colour (0xff336699);
    // sendNotification delivers asynchronously, so the checks below wait.
    m.tessmer.colourPicker.setCurrentColour (picked, juce::sendNotification);

    EXPECT_TRUE (pumpUntil ([&] { const juce::ScopedLock l (block().colourLock); return block().colours[3] == picked; }));
    EXPECT_FALSE (block().rainbow.load());
    EXPECT_FALSE (m.tessmer.rainbowToggle.getToggleState());
    // The slot's editor shows the colour as eight hex digits, alpha first.
    EXPECT_EQ (m.tessmer.colourEditors[3].getText(), "ff336699");
    EXPECT_EQ (m.colorButtons[3].colour, picked);
}

TEST_F (MainViewTest, PickingTheBackgroundStoresItAndLeavesRainbowAlone)
{
    auto& m = open();
    pumpMessages (50);
    // The lambda takes a copy under the lock and releases it before the click.
    const auto before = [this] { const juce::ScopedLock l (block().colourLock); return block().colours; }();

    clickOn (m.colorButtons[6]);
    const auto picked = juce::Colour (0xff102030);
    m.tessmer.colourPicker.setCurrentColour (picked, juce::sendNotification);

    EXPECT_TRUE (pumpUntil ([&] { const juce::ScopedLock l (block().colourLock); return block().background == picked; }));
    // Changing the background leaves rainbow on and, below, every line colour as it was.
    EXPECT_TRUE (block().rainbow.load());
    EXPECT_TRUE (m.tessmer.rainbowToggle.getToggleState());
    EXPECT_EQ (m.colorButtons[6].colour, picked);
    const juce::ScopedLock l (block().colourLock);
    EXPECT_EQ (block().colours, before);
}

//==============================================================================
TEST_F (MainViewTest, TiltWritesTheAngleAndTheTextWithoutTheTextCallback)
{
    auto& m = open();
    pumpMessages (100); // let the view's own start-up callbacks settle

    int textCallbacks = 0;
    // The view's own callback is kept and wrapped, so behaviour is unchanged and only its calls
    // are counted.
    auto original = m.tessmer.cameraAngleEditor.onTextChange;
    m.tessmer.cameraAngleEditor.onTextChange = [&] { ++textCallbacks; if (original) original(); };

    // A click on the slider's track moves the thumb there: 20 px in from each end maps -30..0.
    click (m.getLocalPoint (&m.heightSlider, juce::Point<float> (27.0f, 100.0f)));
    // The slider's reaction, text included, must land before the checks.
    pumpMessages (50);

    // The track runs from y = 20 to y = 180 of the 200-px slider, so y = 100 is its middle:
    // halfway between -30 and 0 gives -15.
    EXPECT_FLOAT_EQ (block().cameraAngle.load(), -15.0f);
    EXPECT_EQ (m.tessmer.cameraAngleEditor.getText(), "-15");
    // The text was written without firing the editor's change callback.
    EXPECT_EQ (textCallbacks, 0);
}

TEST_F (MainViewTest, AnAngleOutsideTheRangeParksTheThumbAndStaysInTheBlock)
{
    // -36.1 lies below the slider's lowest value, -30.
    writePresetFile (presetsFolder().getChildFile ("Steep.preset"), -36.1f, 300);
    auto& m = open();
    // Id 100 is the only user file here. The default notification is asynchronous, hence the
    // waits.
    m.presetBox.comboBox.setSelectedId (100);

    // The thumb clamps to -30...
    ASSERT_TRUE (pumpUntil ([&] { return m.heightSlider.getValue() == -30.0; }));
    pumpMessages (50);
    // ...but the clamped slider writes nothing back, so the block keeps the stored -36.1.
    EXPECT_FLOAT_EQ (block().cameraAngle.load(), -36.1f);
}

TEST_F (MainViewTest, EnergySliderWritesTheRoundedFloor)
{
    auto& m = open();
    pumpMessages (50);

    // Pairs of slider value and stored decibels: -90.4 gives -90, -90.5 gives -90, -91.5 gives
    // -92, and -10 stays -10.
    for (const auto& [value, stored] : std::vector<std::pair<double, int>> { { -90.4, -90 }, { -90.5, -90 }, { -91.5, -92 }, { -10.0, -10 } })
    {
        SCOPED_TRACE (value);
        m.tessmer.energySlider.setValue (value, juce::sendNotificationSync);
        // A synchronous notification means the slider's callback has stored the value before this
        // check.
        EXPECT_EQ (block().minDb.load(), stored);
    }
}

//==============================================================================
TEST_F (MainViewTest, ArrowsStepWithWrapAroundAndTheViewLoadsThePreset)
{
    writePresetFile (presetsFolder().getChildFile ("Deep.preset"), -20.0f, 300);
    auto& m = open();
    // The editor starts on the factory preset, id 1.
    ASSERT_EQ (m.presetBox.comboBox.getSelectedId(), 1);
    // The factory presets plus the one user file.
    const int items = m.presetBox.comboBox.getNumItems();

    juce::StringArray heard;
    // Collects the box's broadcasts, which take the form "id:name", such as "100:Deep".
    struct Recorder : juce::ActionListener
    {
        juce::StringArray& log;
        explicit Recorder (juce::StringArray& l) : log (l) {}
        void actionListenerCallback (const juce::String& message) override { log.add (message); }
    } recorder { heard };
    m.presetBox.addActionListener (&recorder);

    // Before the first item comes the last: the user file.
    clickOn (m.prevPresetButton);
    // Prev from the first item wraps to the last, the user file.
    ASSERT_TRUE (pumpUntil ([&] { return heard.size() == 1; }));
    EXPECT_EQ (heard[0], "100:Deep");
    EXPECT_EQ (m.presetBox.comboBox.getSelectedItemIndex(), items - 1);
    // Deep's 40 buckets and -90 dB reach the block, and its -20 tilt reaches the slider.
    EXPECT_TRUE (pumpUntil ([&] { return block().numBuckets.load() == 40 && block().minDb.load() == -90; }));
    EXPECT_TRUE (pumpUntil ([&] { return m.heightSlider.getValue() == -20.0; }));

    // After the last comes the first.
    clickOn (m.nextPresetButton);
    ASSERT_TRUE (pumpUntil ([&] { return heard.size() == 2; }));
    // Next from the last item wraps back to the factory preset, with its own values.
    EXPECT_EQ (heard[1], "1:Hello World");
    EXPECT_TRUE (pumpUntil ([&] { return block().numBuckets.load() == 75 && block().minDb.load() == -500; }));
    // The factory tilt is not written out here, so the slider is compared with the block's angle
    // instead.
    EXPECT_TRUE (pumpUntil ([&] { return std::abs (m.heightSlider.getValue() - (double) block().cameraAngle.load()) < 1.0e-6; }));
    // The recorder is local to this test, so it must leave the box before it goes out of scope.
    m.presetBox.removeActionListener (&recorder);
}

TEST_F (MainViewTest, TiltFollowsThePresetEvenWhenTheMainViewHearsFirst)
{
    writePresetFile (presetsFolder().getChildFile ("Low.preset"), -22.5f, 300);
    auto& m = open();
    pumpMessages (50);
    // A precondition, so that the change to -22.5 can be seen.
    ASSERT_NE (m.heightSlider.getValue(), -22.5);

    // The worst order a broadcast could take: the view's message is queued, but the
    // main view's handler runs before it.
    juce::MessageManager::callAsync ([&m] { m.tessmer.actionListenerCallback ("100:Low"); });
    // The direct call runs the main view's handler before the queued view handler, whatever order
    // a real broadcast would take.
    m.actionListenerCallback ("100:Low");

    // The tilt still ends at the preset's angle, in the slider and in the block.
    EXPECT_TRUE (pumpUntil ([&] { return m.heightSlider.getValue() == -22.5; }, 2000));
    EXPECT_FLOAT_EQ (block().cameraAngle.load(), -22.5f);
}

TEST_F (MainViewTest, PresetRefreshLimitsAHistoryBeyondTheSlider)
{
    // A history of 1500 lies beyond the slider's range.
    writePresetFile (presetsFolder().getChildFile ("Long.preset"), -10.0f, 1500);
    auto& m = open();
    pumpMessages (50);

    m.presetBox.comboBox.setSelectedId (100);
    // The load stores 1500; the view's slider stops at 1000 and its callback writes that back.
    EXPECT_TRUE (pumpUntil ([&] { return block().history.load() == 1000.0f; }));
    pumpMessages (50);
    // Further pumping keeps 1000, and the rest of the load, such as 40 buckets, stays.
    EXPECT_EQ (block().history.load(), 1000.0f);
    EXPECT_EQ (block().numBuckets.load(), 40);
}

TEST_F (MainViewTest, PresetLoadHidesTheChooserAndRecoloursTheSwatches)
{
    writePresetFile (presetsFolder().getChildFile ("Tint.preset"), -5.0f, 300);
    auto& m = open();
    // Swatch 4, whose preset colour differs from the start preset's.
    clickOn (m.colorButtons[4]);
    ASSERT_TRUE (m.tessmer.colourPicker.isVisible());

    m.presetBox.comboBox.setSelectedId (100);
    // A load hides an open picker.
    ASSERT_TRUE (pumpUntil ([&] { return ! m.tessmer.colourPicker.isVisible(); }));
    const auto expected = juce::Colour::fromString ("ff102034");
    // The hidden picker and swatch 4 take color4 from the file, and swatch 6 takes the background.
    EXPECT_TRUE (pumpUntil ([&] { return m.tessmer.colourPicker.getCurrentColour() == expected; }));
    EXPECT_EQ (m.colorButtons[4].colour, expected);
    EXPECT_EQ (m.colorButtons[6].colour, juce::Colour::fromString ("ff202020"));
}

//==============================================================================
TEST_F (MainViewTest, WheelMovesTheCameraForGood)
{
    auto& m = open();
    // A longer pump, so that start-up camera updates finish before the snapshot.
    pumpMessages (200);
    const std::array<float, 3> before { block().cameraPosition[0].load(), block().cameraPosition[1].load(),
                                        block().cameraPosition[2].load() };

    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 0.5f;
    // The view's centre in main-view coordinates, so the wheel lands on the view.
    const auto over = m.getLocalArea (&m.tessmer, m.tessmer.getLocalBounds().toFloat()).getCentre();
    editor->getPeer()->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, over,
                                         juce::Time::currentTimeMillis(), wheel);

    // The wheel may move either z or y, so any change to them counts.
    ASSERT_TRUE (pumpUntil ([&] { return block().cameraPosition[2].load() != before[2]
                                         || block().cameraPosition[1].load() != before[1]; }));
    // The renderer copies the block into the live eye at every frame; how soon the next
    // frame comes depends on the machine (a sanitizer build draws far fewer per second).
    const auto eyeFollows = [&]
    {
        for (size_t i = 0; i < 3; ++i)
            if (block().currentCameraPosition[i].load() != block().cameraPosition[i].load())
                return false;
        return true;
    };
    EXPECT_TRUE (pumpUntil (eyeFollows));

    // The saved state holds the moved camera, so the change outlives the window.
    juce::MemoryBlock state;
    processor->getStateInformation (state);
    const auto saved = juce::ValueTree::readFromData (state.getData(), state.getSize());
    // The var holds a double; casting it back to float must give the stored value exactly.
    EXPECT_EQ ((float) (double) saved["z"], block().cameraPosition[2].load());
}

//==============================================================================
TEST_F (MainViewTest, SaveWritesThePresetAndSelectsIt)
{
    auto& m = open();
    pumpMessages (50);

    // The dialog offers the current preset's name.
    EXPECT_EQ (saveThroughDialog ("My Look"), "Hello World");

    const auto file = presetsFolder().getChildFile ("My Look.preset");
    ASSERT_TRUE (file.existsAsFile());
    const auto xml = juce::XmlDocument::parse (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("Parameters"));
    EXPECT_EQ (xml->getStringAttribute ("name"), "My Look");
    // The file holds the block's values, with colours as text.
    EXPECT_EQ (xml->getIntAttribute ("bucket"), block().numBuckets.load());
    EXPECT_EQ (xml->getIntAttribute ("energy"), block().minDb.load());
    {
        const juce::ScopedLock lock (block().colourLock);
        EXPECT_EQ (xml->getStringAttribute ("color2"), block().colours[2].toString());
        EXPECT_EQ (xml->getStringAttribute ("background"), block().background.toString());
    }

    // The new file is selected, and as the only user file it gets id 100.
    EXPECT_EQ (m.presetBox.comboBox.getText(), "My Look");
    EXPECT_EQ (m.presetBox.comboBox.getSelectedId(), 100);
}

TEST_F (MainViewTest, SaveDialogPrefillsUpToTheLastStarAndCancelWritesNothing)
{
    auto& m = open();
    // Set without a notification, so only the text changes, which the dialog then reads.
    m.presetBox.comboBox.setText ("Warm*Pad*x", juce::dontSendNotification);

    // The prefill stops before the last star: "Warm*Pad*x" gives "Warm*Pad". Cancel writes no
    // file, visible or hidden.
    EXPECT_EQ (saveThroughDialog ("Anything", "Cancel"), "Warm*Pad");
    EXPECT_EQ (presetsFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 0);
    EXPECT_EQ (presetsFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories, ".*"), 0);
}

TEST_F (MainViewTest, HostileNamesStayInsideThePresetsFolder)
{
    struct Case
    {
        juce::String typed, stored;
    };
    // Slash, backslash and tab become "_"; dots, tilde and spaces stay. For example, "~/evil"
    // becomes "~_evil".
    const Case cases[] {
        { "../escape", ".._escape" },
        { "../../../../../../tmp/evil", ".._.._.._.._.._.._tmp_evil" },
        { "/etc/evil", "_etc_evil" },
        { "~evil", "~evil" },
        { "~/evil", "~_evil" },
        { "sub/folder/name", "sub_folder_name" },
        { "..", ".." },
        { "back\\slash", "back_slash" },
        { "tab\there", "tab_here" },
        { "  spaced  ", "  spaced  " },
    };

    auto& m = open();
    pumpMessages (50);
    // Used at the end to check that nothing reached the home folder.
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        saveThroughDialog (c.typed);

        // Not getChildFile: it would take "~evil.preset" for a path in the home folder.
        const juce::File file (presetsFolder().getFullPathName() + "/" + c.stored + ".preset");
        // Each stored file lies directly in the presets folder, and its name attribute and the
        // selection match the stored name.
        EXPECT_EQ (file.getParentDirectory(), presetsFolder());
        EXPECT_TRUE (file.existsAsFile());
        if (auto xml = juce::XmlDocument::parse (file))
        {
            EXPECT_EQ (xml->getStringAttribute ("name"), c.stored);
        }
        EXPECT_EQ (m.presetBox.comboBox.getText(), c.stored);
    }

    // Nothing but plain files directly in the folder, nothing next to it or in the home folder.
    EXPECT_EQ (presetsFolder().getNumberOfChildFiles (juce::File::findDirectories, "*"), 0);
    EXPECT_EQ (presetsFolder().getNumberOfChildFiles (juce::File::findFiles, "*.preset"), (int) std::size (cases));
    // The sandbox holds a single entry, so nothing was written beside the presets folder.
    EXPECT_EQ (sandbox.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
    EXPECT_FALSE (home.getChildFile ("evil.preset").exists());
    EXPECT_FALSE (juce::File ("/tmp/evil.preset").exists());
    EXPECT_FALSE (juce::File ("/etc/evil.preset").exists());
}

TEST_F (MainViewTest, SaveNeverWritesThroughALink)
{
    const auto outside = sandbox.getChildFile ("outside.preset");
    const auto link = presetsFolder().getChildFile ("Linked.preset");
    // A link named Linked.preset points at a file that does not exist yet.
    ASSERT_TRUE (outside.createSymbolicLink (link, true));
    ASSERT_TRUE (link.isSymbolicLink());

    open();
    saveThroughDialog ("Linked");
    // The target still does not exist, so the save did not follow the link.
    EXPECT_FALSE (outside.exists());
}

TEST (SaveDialog, ShowsItsTitleAndMessageInPurpleAroundTheNameField)
{
    // Built on its own, with no editor or processor.
    CreatePresetWindow dialog;

    EXPECT_EQ (dialog.getWidth(), 350);
    EXPECT_EQ (dialog.getHeight(), 210);
    ASSERT_NE (dialog.getTextEditor ("PresetName"), nullptr);
    EXPECT_EQ (dialog.getTextEditor ("PresetName")->getBounds(), juce::Rectangle<int> (45, 95, 250, 30));

    const auto image = dialog.createComponentSnapshot (dialog.getLocalBounds(), true, 1.0f);
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);

    // Above the name field only the title and the message are drawn on black; inside the
    // outline's rounded corners. Anti-aliased text over black keeps the proportions of its
    // colour, so every lit pixel is a darker (150, 130, 230), and white text would be grey.
    int lit = 0, brightest = 0;
    // The band above the name field, which starts at y = 95, kept clear of the outline's rounded
    // corners.
    for (int y = 4; y < 90; ++y)
        for (int x = 6; x < 344; ++x)
        {
            const auto c = pixels.getPixelColour (x, y);
            const int r = c.getRed(), g = c.getGreen(), b = c.getBlue();
            // Near-black pixels count as background.
            if (b < 24)
                continue;

            ++lit;
            brightest = juce::jmax (brightest, b);
            // Each channel is scaled to a blue of 230. For example, a pixel of (75, 65, 115) gives
            // 150 and 130, exactly on target.
            EXPECT_NEAR (r * 230.0 / b, 150.0, 16.0) << x << "," << y;
            EXPECT_NEAR (g * 230.0 / b, 130.0, 16.0) << x << "," << y;
            // Stops at the first bad pixel, so one fault does not flood the log with thousands of
            // failures.
            if (::testing::Test::HasFailure())
                return;
        }

    // Enough pixels are lit to hold text, and the brightest blue is near full strength.
    EXPECT_GT (lit, 200) << "no title or message drawn";
    EXPECT_GE (brightest, 220);
}

TEST_F (MainViewTest, EmptyNameSavesNothing)
{
    // Its file, ".preset", would be listed under a name that loads something else.
    auto& m = open();
    pumpMessages (50);
    // An empty name writes no file and leaves the selection on the start preset.
    saveThroughDialog ("");

    EXPECT_EQ (presetsFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 0);
    EXPECT_EQ (m.presetBox.comboBox.getText(), "Hello World");
}

TEST_F (MainViewTest, EveryNameTheSaveAcceptsLoadsBackFromTheSelector)
{
    // Names the save must keep intact: leading and trailing blanks, dots, a colon, quotes, an
    // ampersand and a non-ASCII name written as UTF-8 bytes.
    const juce::String names[] {
        "~mine",
        "two words",
        " leading blank",
        "trailing blank ",
        "a:colon",
        "dots.in.the.name",
        "..",
        "ends with a dot.",
        "say \"cheese\"",
        "salt & pepper",
        juce::CharPointer_UTF8 ("\xc3\x9c""berb\xc3\xa4ss \xe6\x97\xa5\xe6\x9c\xac"),
    };

    auto& m = open();
    pumpMessages (50);
    auto& box = m.presetBox.comboBox;

    for (int i = 0; i < (int) std::size (names); ++i)
    {
        const auto& name = names[i];
        SCOPED_TRACE (name);

        // A look of its own for each name, so loading any other file would show.
        block().numBuckets.store (20 + i);
        // Each name gets its own values: -100 - i dB, z = 0.25 * (i + 1), and a background of
        // 0x010203 * (i + 1). For example, i = 2 gives 0xff030609, and even i = 10 stays within 24
        // bits.
        block().minDb.store (-100 - i);
        block().cameraPosition[2].store (0.25f * (float) (i + 1));
        {
            const juce::ScopedLock lock (block().colourLock);
            block().background = juce::Colour (0xff000000u | (juce::uint32) (0x010203 * (i + 1)));
        }
        saveThroughDialog (name);

        // Away to a factory preset, then back through the list as a user would choose it.
        box.setSelectedId (1, juce::sendNotificationSync);
        pumpMessages (50);
        // The factory load must change the block, or a match after reloading would prove nothing.
        ASSERT_NE (block().numBuckets.load(), 20 + i);

        int itemId = 0;
        for (int item = 0; item < box.getNumItems(); ++item)
            if (box.getItemText (item) == name)
                itemId = box.getItemId (item);
        // The saved file must appear in the list under exactly its name.
        ASSERT_GE (itemId, 100) << "not listed";

        box.setSelectedId (itemId, juce::sendNotificationSync);
        pumpMessages (50);

        // All four values come back, so the chosen item loaded this very file.
        EXPECT_EQ (block().numBuckets.load(), 20 + i);
        EXPECT_EQ (block().minDb.load(), -100 - i);
        EXPECT_EQ (block().cameraPosition[2].load(), 0.25f * (float) (i + 1));
        const juce::ScopedLock lock (block().colourLock);
        EXPECT_EQ (block().background.getARGB(), 0xff000000u | (juce::uint32) (0x010203 * (i + 1)));
    }

    // One file per name, eleven in all, so none overwrote another.
    EXPECT_EQ (presetsFolder().getNumberOfChildFiles (juce::File::findFiles, "*.preset"), (int) std::size (names));
}
