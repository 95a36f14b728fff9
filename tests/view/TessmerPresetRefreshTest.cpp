/*
 * Writes user preset files that differ from the current block in chosen properties, loads them
 * through the view's actionListenerCallback, and checks what the view and the processor's block
 * show right away and after the message loop has run. A load must update texts, toggles, swatches
 * and the render thread's copies at once, and close the colour chooser. An out-of-range history
 * reaches the block only through the slider's later callback. An identifier with no file behind it
 * still closes the chooser and resyncs the swatches from the unchanged block.
 */
#include <gtest/gtest.h>

#include "ViewFixture.h"

using namespace view_testing;
using testing_support::pumpMessages;

namespace
{
/** Writes a user preset from the current block with some values replaced; returns its identifier. */
juce::String writeUserPreset (QuarvelProcessor& audioProcessor, const juce::String& name,
                              const std::function<void (juce::ValueTree&)>& edit)
{
    // createState fills the record from the current block, so the edit only overrides the named
    // properties and everything else matches what is already loaded.
    juce::ValueTree record ("Parameters");
    audioProcessor.presetManager.createState (record, name);
    edit (record);

    PresetManager::presetsDirectory.createDirectory();
    auto xml = record.createXml();
    xml->writeTo (PresetManager::presetsDirectory.getChildFile (name + ".preset"), {});
    // The returned identifier is what actionListenerCallback receives; the name after the prefix
    // must match the file written above.
    return "100:" + name;
}

// Counts notifications so a test can check how often selectedColour fires during one load.
struct ChangeCounter : juce::Value::Listener
{
    void valueChanged (juce::Value&) override { ++calls; }
    int calls = 0;
};

// Entries 0 to 5 become colour0 to colour5 and entry 6 the background; two of them have partial or
// zero alpha, so the exact ARGB checks also cover alpha.
const juce::uint32 loaded[7] = { 0xff102030, 0xff405060, 0x80112233, 0xffa0b0c0, 0x00d0e0f0, 0xff010203, 0xff332211 };
} // namespace

TEST (TessmerPresetRefresh, OutOfRangeHistoryIsLimitedOnlyWhenTheSliderMoves)
{
    ViewRig rig;
    auto& view = rig.build();
    pumpMessages (100);
    const auto id = writeUserPreset (rig.audioProcessor, "Deep history",
                                     [] (juce::ValueTree& r) { r.setProperty ("history", 1500.0, nullptr); });

    // Precondition: the slider does not already show 1000, so the next check can only pass because
    // of the load.
    ASSERT_NE (TessmerProbe::historySlider (view).getValue(), 1000.0);
    view.actionListenerCallback (id);
    EXPECT_EQ (TessmerProbe::historySlider (view).getValue(), 1000.0);
    // The slider is clamped to 1000 at once, but the block keeps the preset's raw 1500 until the
    // slider's listener runs on the message loop.
    EXPECT_EQ (rig.block().history.load(), 1500.0f); // the slider's callback comes later
    pumpMessages (100);
    EXPECT_EQ (rig.block().history.load(), 1000.0f);

    // Loaded again while the slider already shows 1000: no change, no callback, 1500 stays.
    view.actionListenerCallback (id);
    pumpMessages (100);
    // The slider already shows 1000, so setting it again is no change and no callback copies it
    // back; the block keeps 1500.
    EXPECT_EQ (rig.block().history.load(), 1500.0f);

    PresetManager::presetsDirectory.getChildFile ("Deep history.preset").deleteFile();
}

TEST (TessmerPresetRefresh, ControlsSwatchesAndChooserFollowTheLoadedPreset)
{
    ViewRig rig;
    auto& view = rig.build();
    pumpMessages (100);

    const auto id = writeUserPreset (rig.audioProcessor, "Refresh", [] (juce::ValueTree& r)
    {
        for (int i = 0; i < 6; ++i)
            r.setProperty ("color" + juce::String (i), juce::Colour (loaded[i]).toString(), nullptr);
        r.setProperty ("background", juce::Colour (loaded[6]).toString(), nullptr);
        r.setProperty ("convergence", 0.15, nullptr);
        r.setProperty ("rainbow", true, nullptr);
        r.setProperty ("cameraPosition", -3.1234567, nullptr);
        r.setProperty ("x", 0.5, nullptr);
    });

    ChangeCounter counter;
    // Set before the listener is added, and the count is reset after pumping, so only
    // notifications caused by the load are counted.
    rig.audioProcessor.selectedColour = 3;
    rig.audioProcessor.selectedColour.addListener (&counter);
    pumpMessages (50);
    counter.calls = 0;

    view.colourPicker.setVisible (true);
    view.closeColourPickerButton.setVisible (true);

    view.actionListenerCallback (id);

    // At once: the render thread's copies, the texts, the swatches, the chooser.
    EXPECT_EQ (TessmerProbe::convergenceSliderValue (view), 0.15f);
    EXPECT_TRUE (TessmerProbe::rainbowToggleState (view));
    EXPECT_TRUE (view.rainbowToggle.getToggleState());
    // The editor text is rounded to six significant digits; the block check further down shows the
    // stored angle keeps the full value.
    EXPECT_EQ (view.cameraAngleEditor.getText(), "-3.12346");
    EXPECT_EQ (TessmerProbe::cameraXEditor (view).getText(), "0.5");
    EXPECT_FALSE (view.colourPicker.isVisible());
    EXPECT_FALSE (view.closeColourPickerButton.isVisible());

    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ (view.colourEditors[i].getText(), juce::Colour (loaded[i]).toString()) << i;
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ (rig.swatches.buttons[i].colour.getARGB(), loaded[i]) << "swatch " << i;

    pumpMessages (100);
    // The load causes exactly one notification, yet the selection stays at 3.
    EXPECT_EQ (counter.calls, 1);
    EXPECT_EQ ((int) rig.audioProcessor.selectedColour.getValue(), 3);

    // Neither the colours nor the camera passed through the texts.
    auto& block = rig.block();
    EXPECT_EQ (block.cameraAngle.load(), -3.1234567f);
    {
        const juce::ScopedLock lock (block.colourLock);
        for (size_t i = 0; i < 6; ++i)
            EXPECT_EQ (block.colours[i].getARGB(), loaded[i]) << i;
        EXPECT_EQ (block.background.getARGB(), loaded[6]);
    }
    EXPECT_EQ (block.convergence.load(), 0.15f);

    rig.audioProcessor.selectedColour.removeListener (&counter);
    PresetManager::presetsDirectory.getChildFile ("Refresh.preset").deleteFile();
}

TEST (TessmerPresetRefresh, UnknownPresetStillRefreshesFromTheUnchangedBlock)
{
    ViewRig rig;
    auto& view = rig.build();
    pumpMessages (100);

    view.colourPicker.setVisible (true);
    view.closeColourPickerButton.setVisible (true);
    // Puts swatch 2 out of step with the block, so the final equality shows the swatches were
    // reread from the block.
    rig.swatches.buttons[2].colour = juce::Colours::red;
    const auto angle = rig.block().cameraAngle.load();

    // No file has this name, so the block must stay unchanged while the view still refreshes.
    view.actionListenerCallback ("100:No such preset");

    EXPECT_EQ (rig.block().cameraAngle.load(), angle);
    EXPECT_FALSE (view.colourPicker.isVisible());
    EXPECT_FALSE (view.closeColourPickerButton.isVisible());
    const juce::ScopedLock lock (rig.block().colourLock);
    EXPECT_EQ (rig.swatches.buttons[2].colour, rig.block().colours[2]);
}
