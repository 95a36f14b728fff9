#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The vertical tilt slider of the side panel. It draws nothing but its bitmap thumb, whose
    top edge sits at the value's position; the value range runs over the slider's height
    less 20 pixels at either end.
*/
class HeightSlider : public juce::Slider
{
public:
    HeightSlider();
    ~HeightSlider() override;

    class HeightSliderLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        HeightSliderLookAndFeel();
        ~HeightSliderLookAndFeel() override;

        void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                               float sliderPos, float minSliderPos, float maxSliderPos,
                               juce::Slider::SliderStyle style, juce::Slider& slider) override;

        void drawLinearSliderThumb (juce::Graphics& g, int x, int y, int width, int height,
                                    float sliderPos, float minSliderPos, float maxSliderPos,
                                    juce::Slider::SliderStyle style, juce::Slider& slider) override;

        juce::Slider::SliderLayout getSliderLayout (juce::Slider& slider) override;

        juce::Image thumbImage;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeightSliderLookAndFeel)
    };

    HeightSliderLookAndFeel sliderLookAndFeel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeightSlider)
};
