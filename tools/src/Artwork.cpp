/*
 * Shared helpers for the programs that paint the embedded pictures. A painter takes a Placement
 * from backgroundPlacement or helpPagePlacement, sizes its image from it and draws in layout
 * coordinates through its transform, using sansFont and drawSpacedText for lettering. writePng or
 * writeJpeg then stores the result. require ends the process with exit code 1 whenever a layout
 * check fails.
 */
#include "Artwork.h"

#include <cstdlib>
#include <iostream>

namespace artwork
{
Placement backgroundPlacement()
{
    // The main view paints the face at a scale of 0.3 from (1, 2) of that scaled space.
    constexpr float viewScale = 0.3f;
    // Scaling and then translating gives image px = x / 0.3 - 1 and py = y / 0.3 - 2, so the
    // screen's left edge at layout x 49 lands at about 162.3 pixels.
    return { 2827, 1801,
             juce::AffineTransform::scale (1.0f / viewScale).translated (-1.0f, -2.0f) };
}

Placement helpPagePlacement()
{
    // Stretched to fit the help screen, which takes the picture's design rectangle.
    constexpr float layoutWidth = 608.0f, layoutHeight = 462.0f;
    return { 1240, 920, juce::AffineTransform::scale (1240.0f / layoutWidth, 920.0f / layoutHeight) };
}

static juce::Typeface::Ptr loadTypeface (const char* path)
{
    juce::MemoryBlock data;
    if (juce::File (path).loadFileAsData (data) && data.getSize() > 0)
        return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());

    return nullptr;
}

juce::Font sansFont (float height, bool bold)
{
    // Function-local statics, so each font file is read once, on the first call, and then reused.
    static const auto regular = loadTypeface ("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    static const auto heavy = loadTypeface ("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");

    if (auto face = bold ? heavy : regular)
        return juce::Font (face).withHeight (height);

    return juce::Font (juce::Font::getDefaultSansSerifFontName(), height,
                       bold ? juce::Font::bold : juce::Font::plain);
}

void drawSpacedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                     juce::Justification justification, float tracking)
{
    auto font = g.getCurrentFont();
    font.setExtraKerningFactor (tracking);
    g.setFont (font);
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    glyphs.justifyGlyphs (0, glyphs.getNumGlyphs(), area.getX(), area.getY(), area.getWidth(),
                          area.getHeight(), justification);
    glyphs.draw (g);
}

void require (bool condition, const char* whatWentWrong)
{
    if (! condition)
    {
        std::cerr << "orbisk-resource-tool: " << whatWentWrong << std::endl;
        std::exit (1);
    }
}

static bool writeImage (juce::ImageFileFormat& format, const juce::Image& image, const juce::File& file)
{
    // A JUCE FileOutputStream opened on an existing file writes from its end, so the old file is
    // removed first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (! out.openedOk())
        return false;

    const auto ok = format.writeImageToStream (image, out);
    // The stream is flushed before the status check, so a failed buffered write is reported.
    out.flush();
    return ok && ! out.getStatus().failed();
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    juce::PNGImageFormat png;
    return writeImage (png, image, file);
}

bool writeJpeg (const juce::Image& image, const juce::File& file, float quality)
{
    juce::JPEGImageFormat jpeg;
    jpeg.setQuality (quality);
    return writeImage (jpeg, image, file);
}
} // namespace artwork
