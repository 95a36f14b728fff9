#pragma once

#include <juce_graphics/juce_graphics.h>

/*  The pictures embedded in the application. Each function paints one picture
    from scratch; nothing is read from disk except the DejaVu fonts.
*/
namespace artwork
{
/** Where a picture is shown, in the coordinates its reader lays it out in.

    Each picture that carries clickable or covered areas is painted through one
    of these: the painter works in the reader's coordinates (the main view's
    849 by 542 design pixels, or the help screen's own 608 by 462) and the
    transform puts the result on the picture's pixels, so every place is
    computed from the same rectangles the application uses.
*/
struct Placement
{
    int imageWidth = 0;
    int imageHeight = 0;
    juce::AffineTransform toImage; // layout coordinates -> image pixels

    juce::Rectangle<float> toImageRect (juce::Rectangle<float> r) const { return r.transformedBy (toImage); }
};

/** The background face: the main view draws it at 0.3 x its own scale at (1, 2),
    so layout (x, y) = (0.3 (px + 1), 0.3 (py + 2)) and px = x / 0.3 - 1, py = y / 0.3 - 2. */
Placement backgroundPlacement();

/** The help page: drawn stretched over the help screen's 608 by 462 layout pixels. */
Placement helpPagePlacement();

/** DejaVu Sans (regular or bold) at the given height, in the units of the
    context it is drawn in; falls back to the default sans-serif typeface. */
juce::Font sansFont (float height, bool bold = false);

/** Draws text with extra tracking between letters, the way panel captions are printed. */
void drawSpacedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                     juce::Justification justification, float tracking);

juce::Image createBackground();       // Full_Plugin_Cropped_2.jpg, 2827 x 1801, RGB
juce::Image createHelpPage();         // Quarvel_Help_Menu.png, 1240 x 920, ARGB
juce::Image createSliderThumb();      // Sidebar_Slider.png, 223 x 82, ARGB
juce::Image createSaveSymbol();       // SavePreset.jpeg, 225 x 225, RGB
juce::Image createStepArrow (bool pointsRight, int width, int height); // next.png / prev.png
juce::Image createPanelArrow (bool pointsRight); // Maximize_arrow.png / Minimize_arrow.png, 72 x 148
juce::Image createRainbowBall();      // rainbow.png, 497 x 476, ARGB

/** Stops the tool with a message when a picture would not meet its layout. */
void require (bool condition, const char* whatWentWrong);

bool writePng (const juce::Image& image, const juce::File& file);
bool writeJpeg (const juce::Image& image, const juce::File& file, float quality);
} // namespace artwork
