/*
 * Paints the help page as an image: a 608 by 462 page is drawn through the placement's transform
 * into an image of the placement's size, with a heading, a close cross, five labelled text
 * sections and a support line at the bottom. The cross and the address are drawn inside two fixed
 * hot areas. Checks passed to require tie the drawing to those areas: the address must fit inside
 * its area, and the sections must end above the support line. createHelpPage draws from top to
 * bottom, and the running y of its section loop decides where each section lands.
 */
#include "Artwork.h"

namespace artwork
{
namespace
{
// The help screen's own layout (608 by 462) and its two hot areas.
const juce::Rectangle<float> pageArea { 0.0f, 0.0f, 608.0f, 462.0f };
// The centre of this area is (574.5, 34.5), so the 17-unit disc of the cross spans 566 to 583
// across and 26 to 43 down, inside the area's 564..585 by 22..47.
const juce::Rectangle<float> closeArea { 564.0f, 22.0f, 21.0f, 25.0f };
// The address is drawn from x 244 and must stay narrower than 252 units; the lead-in text fills
// the 192 units from the margin to 8 units short of x 240.
const juce::Rectangle<float> supportLinkArea { 240.0f, 400.0f, 260.0f, 25.0f };

const juce::String supportAddress { "www.halvenmoor-audio.com/support" };

const juce::Colour pageTop { 0xff1c1e22 }, pageBottom { 0xff121316 };
const juce::Colour headingColour { 0xffeef0f3 }, bodyColour { 0xffc3c7ce }, dimColour { 0xff878c95 };
const juce::Colour accent { 0xff45f07c }, linkColour { 0xff6fd3ff };

// textLeft works out to 140, so each section body is laid out 428 units wide, out to textRight.
constexpr float marginLeft = 40.0f, labelWidth = 90.0f, textLeft = marginLeft + labelWidth + 10.0f;
constexpr float textRight = 568.0f;
// bodyHeight is the font size of both the section bodies and the support lead-in; sectionGap is
// added below each body's measured height.
constexpr float bodyHeight = 11.5f, sectionGap = 13.0f;

// A label drawn in the left column, with its body text to the right of it.
struct Section
{
    const char* label;
    const char* text;
};

const Section sections[] = {
    { "THE PICTURE",
      "Orbisk splits the stereo signal into frequency bands and draws one point per band for each "
      "channel. Correlation moves a band sideways: both channels meet in the middle while the band "
      "is fully correlated and drift apart towards the edges as it decorrelates. Its level "
      "lifts it upwards, and its recent history recedes into depth, fading as it goes." },
    { "PRESETS",
      "Choose a preset in the selector at the top of the side panel, or step through the list with "
      "the previous and next arrows on either side of it." },
    { "SAVE",
      "The disk button below the selector saves the current look as a preset of your own, under "
      "the name you give it. From then on it is listed in the selector." },
    { "TILT & ZOOM",
      "The TILT slider tilts the view of the landscape. Scroll with the mouse wheel, or swipe with "
      "two fingers, over the picture to move closer or further away." },
    { "COLOURS",
      "The six LINE COLOR swatches colour the bands, the lowest band on the left and the highest "
      "on the right. The BACKGROUND COLOR swatch sets the backdrop. Click a swatch to open the "
      "colour picker." },
};

// Wraps the text to the given width with 3.6 of extra line spacing; the caller reads the layout's
// height to place the next section.
juce::TextLayout layoutText (const juce::String& text, const juce::Font& font, juce::Colour colour, float width)
{
    juce::AttributedString string;
    string.setLineSpacing (3.6f);
    string.append (text, font, colour);
    juce::TextLayout layout;
    layout.createLayout (string, width);
    return layout;
}

void drawCloseCross (juce::Graphics& g)
{
    // Well inside the hot area, so every point of the cross closes the page.
    const auto centre = closeArea.getCentre();
    const auto disc = juce::Rectangle<float> (17.0f, 17.0f).withCentre (centre);
    g.setColour (juce::Colour (0xff2c2f35));
    g.fillEllipse (disc);
    g.setColour (juce::Colour (0xff4a4e56));
    g.drawEllipse (disc.reduced (0.4f), 0.8f);

    constexpr float arm = 4.2f;
    g.setColour (headingColour);
    juce::Path cross;
    cross.startNewSubPath (centre.translated (-arm, -arm));
    cross.lineTo (centre.translated (arm, arm));
    cross.startNewSubPath (centre.translated (arm, -arm));
    cross.lineTo (centre.translated (-arm, arm));
    g.strokePath (cross, juce::PathStrokeType (1.8f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));
}

void drawSupportLine (juce::Graphics& g)
{
    // The address sits inside the link's hot area; its lead-in stands to the left of it.
    const auto linkFont = sansFont (12.0f, true);
    const auto leadFont = sansFont (bodyHeight);
    // The link's hot area runs from y 400 to 425, so the baseline falls at 416.5, 4 below the
    // area's centre.
    const auto baseline = supportLinkArea.getCentreY() + 4.0f;

    g.setColour (dimColour);
    g.setFont (leadFont);
    g.drawText ("Manuals, updates and support:",
                juce::Rectangle<float> (marginLeft, supportLinkArea.getY(), supportLinkArea.getX() - marginLeft - 8.0f,
                                        supportLinkArea.getHeight()),
                juce::Justification::centredRight);

    const auto textWidth = linkFont.getStringWidthFloat (supportAddress);
    // With x at 244, a width below 252 leaves the address ending at least 4 units inside the
    // area's right edge at 500.
    require (textWidth < supportLinkArea.getWidth() - 8.0f, "the support address overflows its hot area");
    const auto x = supportLinkArea.getX() + 4.0f;
    g.setColour (linkColour);
    g.setFont (linkFont);
    g.drawSingleLineText (supportAddress, juce::roundToInt (x), juce::roundToInt (baseline));
    // The underline is exactly as wide as the measured address and sits 2.2 below the baseline.
    g.fillRect (juce::Rectangle<float> (x, baseline + 2.2f, textWidth, 0.8f));
}
} // namespace

juce::Image createHelpPage()
{
    const auto placement = helpPagePlacement();
    juce::Image image (juce::Image::ARGB, placement.imageWidth, placement.imageHeight, true);
    juce::Graphics g (image);
    // Every coordinate after this is in page units, which the placement maps into the image.
    g.addTransform (placement.toImage);

    g.setGradientFill ({ pageTop, 0.0f, 0.0f, pageBottom, 0.0f, pageArea.getBottom(), false });
    // The gradient runs from the page top down to 462, and the fill reaches one unit past each
    // edge of the page area.
    g.fillRect (pageArea.expanded (1.0f));
    g.setColour (juce::Colour (0xff34373d));
    g.drawRect (pageArea.reduced (6.0f), 0.8f);

    g.setColour (headingColour);
    g.setFont (sansFont (26.0f, true));
    g.drawText ("Help", juce::Rectangle<float> (marginLeft, 18.0f, 200.0f, 32.0f), juce::Justification::centredLeft);
    g.setColour (dimColour);
    g.setFont (sansFont (10.0f));
    g.drawText ("Orbisk stereo image analyser",
                juce::Rectangle<float> (marginLeft + 78.0f, 30.0f, 260.0f, 16.0f), juce::Justification::bottomLeft);
    drawCloseCross (g);

    g.setColour (accent.withAlpha (0.8f));
    // The accent rule under the heading runs 528 units at y 57, from the left margin to textRight.
    g.fillRect (juce::Rectangle<float> (marginLeft, 57.0f, textRight - marginLeft, 1.0f));

    // The first section starts at 74; each loop pass moves y down by the body's laid-out height
    // plus 13.
    auto y = 74.0f;
    for (const auto& section : sections)
    {
        const auto body = layoutText (section.text, sansFont (bodyHeight), bodyColour, textRight - textLeft);
        g.setColour (accent);
        g.setFont (sansFont (9.0f, true));
        drawSpacedText (g, section.label, { marginLeft, y + 1.0f, labelWidth, 11.0f },
                        juce::Justification::centredLeft, 0.1f);
        // The label takes the 90-unit column from the margin; the body's box is as tall as its own
        // layout, so no line is clipped.
        body.draw (g, { textLeft, y, textRight - textLeft, body.getHeight() });
        y += body.getHeight() + sectionGap;
    }

    // Everything above the support line, with room to spare.
    require (y < supportLinkArea.getY() - 14.0f, "the help text runs into the support line");
    // The condition passed to require keeps y under 386, so this separator at 390 and the support
    // line stay clear of the last section.
    g.setColour (juce::Colour (0xff34373d));
    g.fillRect (juce::Rectangle<float> (marginLeft, supportLinkArea.getY() - 10.0f, textRight - marginLeft, 0.8f));
    drawSupportLine (g);
    return image;
}
} // namespace artwork
