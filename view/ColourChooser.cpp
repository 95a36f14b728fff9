/*
 * Paints the two custom parts of the colour chooser: the panel's rounded background and the close
 * button's fixed face.
 */
#include "view/ColourChooser.h"

namespace
{
constexpr float panelCornerRadius = 7.0f;
constexpr float closeButtonCornerRadius = 2.0f;
} // namespace

ColourPickerCustom::~ColourPickerCustom() = default;

void ColourPickerCustom::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();

    g.setColour (juce::Colour::fromString ("6FD1EC3F"));
    g.fillRoundedRectangle (area, panelCornerRadius);

    g.setColour (juce::Colour::fromString ("FF212121"));
    // Filling one pixel inside the first shape leaves only a one-pixel rim of the first colour
    // showing.
    g.fillRoundedRectangle (area.reduced (1.0f), panelCornerRadius);
}

CloseColorPickerButton::~CloseColorPickerButton() = default;

void CloseColorPickerButton::paintButton (juce::Graphics& g, bool, bool)
{
    g.setColour (juce::Colours::grey);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), closeButtonCornerRadius);

    g.setColour (juce::Colours::black);
    // The label area sits one pixel higher than the bounds.
    g.drawText ("x", getLocalBounds().translated (0, -1), juce::Justification::centred, true);
}
