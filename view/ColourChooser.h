#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

/** The colour chooser panel: a dark rounded panel with a thin translucent yellow-green rim
    behind the framework selector's own parts. */
class ColourPickerCustom : public juce::ColourSelector
{
public:
    using juce::ColourSelector::ColourSelector;
    ~ColourPickerCustom() override;

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourPickerCustom)
};

/** The small grey "x" button that closes the colour chooser; it looks the same in every state. */
class CloseColorPickerButton : public juce::Button
{
public:
    // The base constructor is protected, so it is forwarded rather than inherited.
    explicit CloseColorPickerButton (const juce::String& buttonName) : juce::Button (buttonName) {}
    ~CloseColorPickerButton() override;

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CloseColorPickerButton)
};
