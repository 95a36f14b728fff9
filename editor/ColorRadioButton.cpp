#include "editor/ColorRadioButton.h"

ColorRadioButton::ColorRadioButton (int slotIndex) : index (slotIndex)
{
}

ColorRadioButton::~ColorRadioButton() = default;

void ColorRadioButton::mouseDown (const juce::MouseEvent&)
{
    // Re-selecting the current slot changes nothing, so Value listeners stay quiet; the
    // click callback still runs so the chooser can be reopened.
    selectedColour = index;

    if (onClick)
        onClick();
}

void ColorRadioButton::paint (juce::Graphics& g)
{
    const auto b = getLocalBounds().toFloat();

    // Compared as values, so a slot that holds nothing yet marks no swatch (not swatch 0).
    g.setColour (selectedColour.getValue() == juce::var (index) ? juce::Colours::yellow
                                                                : juce::Colours::white);
    g.fillEllipse (b);

    // Presets store six-digit colours, which read back with alpha 0; the swatch shows
    // them opaque regardless.
    g.setColour (colour);
    g.setOpacity (1.0f);
    g.fillEllipse (b.reduced (1.0f));
}
