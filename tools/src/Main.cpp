/*  orbisk-resource-tool: paints the pictures and writes the factory preset set
    that resources/ holds.

        orbisk-resource-tool artwork <dir>       all nine pictures into <dir>
        orbisk-resource-tool presets <file>      the factory preset set
        orbisk-resource-tool same-pixels <a> <b> exit 0 when both decode to the same pixels

    rainbow.png comes out non-interlaced; generate-resources.sh interlaces it.
*/
#include "Artwork.h"
#include "FactoryPresets.h"

#include <iostream>

namespace
{
// Writes the message to standard error with the tool's prefix and returns 1, so each caller can
// return the result straight as its exit code.
int fail (const juce::String& message)
{
    std::cerr << "orbisk-resource-tool: " << message << std::endl;
    return 1;
}

int writeArtwork (const juce::File& directory)
{
    if (! directory.isDirectory())
        return fail (directory.getFullPathName() + " is not a folder");

    struct Output
    {
        const char* fileName;
        juce::Image image;
        bool jpeg;
    };

    // Every picture is painted while this array is built, before the first file is written; both
    // step arrows are 35 high, one 28 wide and one 27.
    const Output outputs[] = {
        { "Full_Plugin_Cropped_2.jpg", artwork::createBackground(), true },
        { "rainbow.png", artwork::createRainbowBall(), false },
        { "Sidebar_Slider.png", artwork::createSliderThumb(), false },
        { "SavePreset.jpeg", artwork::createSaveSymbol(), true },
        { "next.png", artwork::createStepArrow (true, 28, 35), false },
        { "prev.png", artwork::createStepArrow (false, 27, 35), false },
        { "Quarvel_Help_Menu.png", artwork::createHelpPage(), false },
        { "Maximize_arrow.png", artwork::createPanelArrow (true), false },
        { "Minimize_arrow.png", artwork::createPanelArrow (false), false },
    };

    // The loop stops at the first failed write, and any files already written stay in place.
    for (const auto& output : outputs)
    {
        const auto file = directory.getChildFile (output.fileName);
        // JPEG outputs are written at quality 0.92.
        const auto ok = output.jpeg ? artwork::writeJpeg (output.image, file, 0.92f)
                                    : artwork::writePng (output.image, file);
        if (! ok)
            return fail ("cannot write " + file.getFullPathName());

        std::cout << "wrote " << file.getFullPathName() << " (" << output.image.getWidth() << " x "
                  << output.image.getHeight() << ")" << std::endl;
    }
    return 0;
}

int writePresets (const juce::File& file)
{
    const auto text = presets::createFactoryPresetsXml();
    // A single character above 127 rejects the whole set before any file is touched.
    for (auto c : text)
        if (c > 127)
            return fail ("the factory set is not plain ASCII");

    // Written as 8-bit text with no byte-order mark and with "\n" line endings.
    if (! file.replaceWithText (text, false, false, "\n"))
        return fail ("cannot write " + file.getFullPathName());

    std::cout << "wrote " << file.getFullPathName() << std::endl;
    return 0;
}

// Decodes both files and compares their pixels as ARGB values, so the two files can differ in
// format or encoding as long as the decoded pixels match.
int comparePixels (const juce::File& a, const juce::File& b)
{
    const auto first = juce::ImageFileFormat::loadFrom (a);
    const auto second = juce::ImageFileFormat::loadFrom (b);
    if (! first.isValid() || ! second.isValid())
        return fail ("cannot decode both pictures");

    if (first.getBounds() != second.getBounds())
        return fail ("the pictures differ in size");

    // Scans row by row and reports the first pixel that differs; two images of the same size that
    // match everywhere return 0.
    for (int y = 0; y < first.getHeight(); ++y)
        for (int x = 0; x < first.getWidth(); ++x)
            if (first.getPixelAt (x, y).getARGB() != second.getPixelAt (x, y).getARGB())
                return fail ("the pictures differ at " + juce::String (x) + ", " + juce::String (y));

    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    // Skips the program name; each path argument is resolved against the working directory.
    const juce::StringArray args (argv + 1, argc - 1);
    const auto cwd = juce::File::getCurrentWorkingDirectory();

    if (args.size() == 2 && args[0] == "artwork")
        return writeArtwork (cwd.getChildFile (args[1]));

    if (args.size() == 2 && args[0] == "presets")
        return writePresets (cwd.getChildFile (args[1]));

    if (args.size() == 3 && args[0] == "same-pixels")
        return comparePixels (cwd.getChildFile (args[1]), cwd.getChildFile (args[2]));

    // Any other command or argument count ends up here, and exit code 2 keeps usage errors apart
    // from the 1 that fail returns.
    std::cerr << "usage: orbisk-resource-tool artwork <dir> | presets <file> | same-pixels <a> <b>" << std::endl;
    return 2;
}
