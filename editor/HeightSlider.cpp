#include "editor/HeightSlider.h"

#include <BinaryData.h>

namespace
{
// Room left free above and below the value range, so that the thumb (drawn downwards from
// the value's position) still fits inside the slider at the minimum.
constexpr int endMargin = 20;
} // namespace

HeightSlider::HeightSlider()
{
    setSliderStyle (juce::Slider::LinearVertical);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    setLookAndFeel (&sliderLookAndFeel);
}

HeightSlider::~HeightSlider()
{
    setLookAndFeel (nullptr);
}

//==============================================================================
HeightSlider::HeightSliderLookAndFeel::HeightSliderLookAndFeel()
    : thumbImage (juce::ImageCache::getFromMemory (BinaryData::Sidebar_Slider_png,
                                                   BinaryData::Sidebar_Slider_pngSize))
{
}

HeightSlider::HeightSliderLookAndFeel::~HeightSliderLookAndFeel() = default;

void HeightSlider::HeightSliderLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                                              float sliderPos, float minSliderPos, float maxSliderPos,
                                                              juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // No track, no background, no text: the side panel's picture already shows the groove.
    drawLinearSliderThumb (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
}

void HeightSlider::HeightSliderLookAndFeel::drawLinearSliderThumb (juce::Graphics& g, int, int, int, int,
                                                                   float sliderPos, float, float,
                                                                   juce::Slider::SliderStyle, juce::Slider&)
{
    // The bitmap is drawn at a quarter of its size, its top edge at the value's position.
    g.drawImage (thumbImage,
                 0, (int) sliderPos, thumbImage.getWidth() / 4, thumbImage.getHeight() / 4,
                 0, 0, thumbImage.getWidth(), thumbImage.getHeight(),
                 false);
}

juce::Slider::SliderLayout HeightSlider::HeightSliderLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    juce::Slider::SliderLayout layout;
    auto bounds = slider.getLocalBounds();
    bounds.removeFromBottom (endMargin);
    bounds.removeFromTop (endMargin);
    layout.sliderBounds = bounds;
    return layout;
}
