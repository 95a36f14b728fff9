#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "processor/PresetManager.h"

/** The preset list's look: a plain black box with the name centred, and a dark pop-up list
    in which the current preset is a lime pill. */
class PresetBoxLookAndFeel : public juce::LookAndFeel_V4
{
public:
    PresetBoxLookAndFeel() = default;
    ~PresetBoxLookAndFeel() override;

    void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;

    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                            bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;

    void drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                     const juce::String& sectionName) override;

    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox& box) override;

    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBoxLookAndFeel)
};

/**
    The preset drop-down: factory presets in the order of their "id" (item ids 1, 2, ...),
    then the user's preset files (item ids from 100). Choosing or stepping to a preset
    broadcasts its identifier "<item id>:<name>" to the action listeners.
*/
class PresetBox : public juce::Component,
                  public juce::ActionBroadcaster
{
public:
    explicit PresetBox (PresetManager& presetManager);
    ~PresetBox() override;

    /** Refills the list; leaves nothing selected and broadcasts nothing. */
    void populate();

    /** Step the selection backwards or forwards, wrapping around; nothing happens while no
        item is selected. */
    void prev();
    void next();

    void resized() override;

private:
    PresetManager& presetManager;

public:
    juce::ComboBox comboBox;

private:
    PresetBoxLookAndFeel comboLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBox)
};
