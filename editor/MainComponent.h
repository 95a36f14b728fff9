#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

#include "editor/ColorRadioButton.h"
#include "editor/HeightSlider.h"
#include "editor/HelpScreen.h"
#include "editor/PresetBox.h"
#include "editor/TriggerButton.h"
#include "processor/PluginProcessor.h"
#include "view/Tessmer.h"

//==============================================================================
/** The "Save Preset" dialog: one name field, "Save" (result 1) and "Cancel" (result 0). */
class CreatePresetWindow : public juce::AlertWindow
{
public:
    CreatePresetWindow();
    ~CreatePresetWindow() override;

    static constexpr const char* nameEditorName = "PresetName";

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CreatePresetWindow)
};

//==============================================================================
/**
    The whole window's content: a fixed 849 by 542 design (707 wide with the side panel
    collapsed) over one background picture, scaled as a whole to the window's height.

    The stereo image view sits on the left; the side panel on the right holds the preset
    selector with its arrows and save button, the tilt slider and the colour swatches.
    This class wires those controls to the parameter block and to the view.
    Message thread only.
*/
class MainComponent : public juce::Component,
                      public juce::ChangeListener,
                      public juce::Value::Listener,
                      public juce::ActionListener,
                      public juce::AsyncUpdater
{
public:
    explicit MainComponent (QuarvelProcessor& audioProcessor);
    ~MainComponent() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

    void handleAsyncUpdate() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void valueChanged (juce::Value& value) override;
    void actionListenerCallback (const juce::String& message) override;

    /** A typed preset name as it is saved: path separators and control characters
        become "_", so that no name can reach a sub-folder or a place outside the presets
        folder. Everything else, spaces included, stays as typed. */
    static juce::String cleanPresetName (const juce::String& typedName);

    /** The file a typed name is saved to: the preset manager's file for the cleaned name,
        which the selector then loads back; an invalid File for an empty name, or when that
        place is a symbolic link, which could lead anywhere. */
    static juce::File presetFileForName (const juce::String& typedName);

    juce::Image backgroundImage;
    QuarvelProcessor& audioProcessor;
    Tessmer tessmer;
    PresetBox presetBox;
    juce::DrawableButton savePresetButton { "Save Preset", juce::DrawableButton::ImageFitted };
    juce::DrawableButton prevPresetButton { "Prev Preset", juce::DrawableButton::ImageFitted };
    juce::DrawableButton nextPresetButton { "Next Preset", juce::DrawableButton::ImageFitted };
    HeightSlider heightSlider;
    juce::Value selectedColour;
    std::array<ColorRadioButton, 7> colorButtons { ColorRadioButton (0), ColorRadioButton (1),
                                                   ColorRadioButton (2), ColorRadioButton (3),
                                                   ColorRadioButton (4), ColorRadioButton (5),
                                                   ColorRadioButton (6) };
    HelpScreen helpScreen;
    juce::Label versionLabel;
    juce::Rectangle<int> helpButtonArea;
    float scale = 1.0f;
    TriggerButton expandButton { TriggerButton::expand };
    TriggerButton collapseButton { TriggerButton::collapse };

private:
    void savePreset();
    void openHelpScreen();
    void closeHelpScreen();
    void setSidePanelWidth (int designWidth);
    int selectedSlot() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainComponent)
};
