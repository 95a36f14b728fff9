#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The help picture shown over the stereo image. A click on its close cross hides it and
    passes the click on to the parent; a click on the support link opens the support page.
    The two hot rectangles are in the picture's design coordinates: the owner scales the
    whole component with a transform, so they always line up with the stretched picture.
*/
class HelpScreen : public juce::Component
{
public:
    static constexpr const char* supportPageAddress = "https://www.halvenmoor-audio.com/support";

    HelpScreen();
    ~HelpScreen() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::Image helpImage;
    juce::Rectangle<int> closeArea;
    juce::Rectangle<int> supportLinkArea { 240, 400, 260, 25 };

protected:
    /** Hands the page to the desktop's browser; overridable so that nothing is launched
        where no browser should appear. */
    virtual void openSupportPage (const juce::URL& page);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HelpScreen)
};
