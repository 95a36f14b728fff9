#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/**
    A round colour swatch: a one-pixel ring (yellow when this swatch's slot is the selected
    one, white otherwise) around an opaque disc of `colour`. A click selects the slot.
*/
class ColorRadioButton : public juce::Component
{
public:
    ColorRadioButton (int index);
    ~ColorRadioButton() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    /** Refers to the editor's selected colour slot: 0-5 a line colour, 6 the background. */
    juce::Value selectedColour;
    std::function<void()> onClick;
    const int index;
    juce::Colour colour;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColorRadioButton)
};
