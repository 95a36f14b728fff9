#include "editor/HelpScreen.h"

#include <BinaryData.h>

HelpScreen::HelpScreen()
    : helpImage (juce::ImageCache::getFromMemory (BinaryData::Quarvel_Help_Menu_png,
                                                  BinaryData::Quarvel_Help_Menu_pngSize))
{
}

HelpScreen::~HelpScreen() = default;

void HelpScreen::mouseMove (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();
    const bool overHotArea = supportLinkArea.contains (p) || closeArea.contains (p);
    setMouseCursor (overHotArea ? juce::MouseCursor::PointingHandCursor
                                : juce::MouseCursor::NormalCursor);
}

void HelpScreen::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();

    if (closeArea.contains (p))
    {
        setVisible (false);

        // The owner treats this as a click outside its logo and restores the stereo image.
        if (auto* parent = getParentComponent())
            parent->mouseDown (e);

        return;
    }

    if (supportLinkArea.contains (p))
        openSupportPage (juce::URL (supportPageAddress));
}

void HelpScreen::paint (juce::Graphics& g)
{
    g.drawImage (helpImage, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit, false);
}

void HelpScreen::resized()
{
    // In the picture's own coordinates: the owner scales the whole component.
    closeArea = { 564, 22, 21, 25 };
}

void HelpScreen::openSupportPage (const juce::URL& page)
{
    page.launchInDefaultBrowser();
}
