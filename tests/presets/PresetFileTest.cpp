#include "PresetTestSupport.h"

#include <cmath>
#include <limits>

using namespace preset_tests;

namespace
{
using PresetFile = PresetTest;

juce::MemoryBlock contentOf (const juce::File& f)
{
    juce::MemoryBlock m;
    EXPECT_TRUE (f.loadFileAsData (m));
    return m;
}

juce::MemoryBlock bytesOf (const std::string& s)
{
    return { s.data(), s.size() };
}
} // namespace

TEST_F (PresetFile, HelloWorldFileByteForByte)
{
    // Written out by hand from the format: the declaration and an empty line, then the
    // element with a new line of 11 blanks before each attribute that follows a line whose
    // attributes already take more than 60 characters; CRLF everywhere.
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "\r\n"
        "<Parameters name=\"Hello World\" bucket=\"75\" energy=\"-500\" history=\"500.0\"\r\n"
        "            convergence=\"0.09000000357627869\" interval=\"0.01999999955296516\"\r\n"
        "            color0=\"ff470252\" color1=\"ff15008e\" color2=\"ff0a97a5\" color3=\"ff0abbe1\"\r\n"
        "            color4=\"ff4ace0b\" color5=\"ffffe419\" background=\"ff171515\" rainbow=\"1\"\r\n"
        "            cameraPosition=\"-12.57037353515625\" x=\"0.0\" y=\"1.617799997329712\"\r\n"
        "            z=\"1.306519985198975\"/>\r\n";

    const auto file = track (PresetManager::presetsDirectory.getChildFile ("Hello World.preset"));
    ASSERT_TRUE (presets().savePreset (file));
    EXPECT_EQ (contentOf (file), bytesOf (expected));
}

TEST_F (PresetFile, SavedPresetLoadsBackExactly)
{
    // Values of every kind, including ones no control would produce.
    processor().numBuckets.store (100000);
    processor().minDb.store (-1);
    processor().history.store (1.0e9f);
    processor().convergence.store (0.1234567f);
    processor().interval.store (1.0e-6f);
    {
        const juce::ScopedLock lock (processor().colourLock);
        processor().colours = { juce::Colour (0x00000001u), juce::Colour (0x0f0e0d0cu), juce::Colour (0xff000000u),
                                juce::Colour (0x80808080u), juce::Colour (0xffffffffu), juce::Colour (0x12345678u) };
        processor().background = juce::Colour (0u);
    }
    processor().rainbow.store (false);
    processor().cameraAngle.store (-36.1f);
    processor().cameraPosition[0].store (-0.0f);
    processor().cameraPosition[1].store (3.0e-39f);   // subnormal
    processor().cameraPosition[2].store (123456.789f);
    presets().currentPresetName = "last loaded";

    auto saved = block();
    const auto file = track (PresetManager::presetsDirectory.getChildFile ("Round Trip.preset"));
    ASSERT_TRUE (presets().savePreset (file));

    // Saving names the file's preset but leaves the current name alone.
    EXPECT_EQ (presets().currentPresetName, "last loaded");

    scramble();
    presets().loadPreset ("100:Round Trip");
    saved.name = "Round Trip";
    saved.bandCount = 100000;
    EXPECT_EQ (block(), saved);
}

TEST_F (PresetFile, ConvergenceOfOneHalfIsWrittenShort)
{
    processor().convergence.store (0.5f);
    const auto file = track (PresetManager::presetsDirectory.getChildFile ("Half.preset"));
    ASSERT_TRUE (presets().savePreset (file));
    EXPECT_TRUE (file.loadFileAsString().contains (" convergence=\"0.5\""));
}

TEST_F (PresetFile, NamesAreEscapedAndComeBackIntact)
{
    // A file name can hold anything but '/' and NUL.
    const auto name = juce::String::fromUTF8 ("A&B \"q\" <x> ^`\xc3\xa1\nz'");
    const auto file = track (PresetManager::presetsDirectory.getChildFile (name + ".preset"));
    ASSERT_TRUE (presets().savePreset (file));

    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.contains ("name=\"A&amp;B &quot;q&quot; &lt;x&gt; &#94;&#96;&#225;&#10;z'\"")) << text;

    scramble();
    presets().loadPreset ("100:" + name);
    EXPECT_EQ (presets().currentPresetName, name);
    EXPECT_EQ (processor().numBuckets.load(), 75);
}

TEST_F (PresetFile, SavingTwiceLeavesOneFileWithTheSecondContent)
{
    const auto file = track (PresetManager::presetsDirectory.getChildFile ("Twice.preset"));
    ASSERT_TRUE (file.replaceWithText (std::string (5000, 'x')));   // longer than any preset

    processor().minDb.store (-11);
    ASSERT_TRUE (presets().savePreset (file));
    processor().minDb.store (-22);
    ASSERT_TRUE (presets().savePreset (file));

    EXPECT_TRUE (file.loadFileAsString().startsWith ("<?xml"));
    EXPECT_TRUE (file.loadFileAsString().contains (" energy=\"-22\" "));
    EXPECT_LT (file.getSize(), 1000);

    // No temporary file is left beside it.
    EXPECT_EQ (PresetManager::presetsDirectory.findChildFiles (juce::File::findFilesAndDirectories, false, "Twice*").size(), 1);
}

TEST_F (PresetFile, OnlyFilesDirectlyInThePresetsFolderAreWritten)
{
    const juce::File outside[] = {
        testHome.getChildFile ("Outside.preset"),
        PresetManager::presetsDirectory.getParentDirectory().getChildFile ("Up.preset"),
        PresetManager::presetsDirectory.getChildFile ("sub").getChildFile ("Down.preset"),
        juce::File (PresetManager::presetsDirectory.getFullPathName() + "/../Dots.preset"),
    };

    for (const auto& f : outside)
    {
        track (f);
        EXPECT_FALSE (presets().savePreset (f)) << f.getFullPathName();
        EXPECT_FALSE (f.exists()) << f.getFullPathName();
    }
}

TEST_F (PresetFile, FailedWritesReportFalse)
{
    // A target that cannot be replaced: a folder with something in it.
    auto folder = track (PresetManager::presetsDirectory.getChildFile ("Occupied.preset"));
    ASSERT_TRUE (folder.createDirectory());
    ASSERT_TRUE (folder.getChildFile ("keep").replaceWithText ("x"));
    EXPECT_FALSE (presets().savePreset (folder));
    EXPECT_TRUE (folder.getChildFile ("keep").existsAsFile());
}

TEST_F (PresetFile, AFileWhereTheFolderShouldBeFailsTheSaveEvenForRoot)
{
    // Root writes into a read-only folder regardless of its permissions, so the folder is
    // made impossible instead: a regular file stands in its place, and nothing can be
    // created inside a file, whoever asks.
    const auto blocker = track (testHome.getChildFile ("Not a folder"));
    ASSERT_TRUE (blocker.replaceWithText ("in the way"));

    const auto savedFolder = PresetManager::presetsDirectory;
    const juce::ScopeGuard restoreFolder { [&] { PresetManager::presetsDirectory = savedFolder; } };
    PresetManager::presetsDirectory = blocker;

    // A manager built now cannot create its folder; it carries on and loads the start preset.
    Engine blocked;
    EXPECT_EQ (blocked.presets.currentPresetName, "Hello World");

    EXPECT_FALSE (blocked.presets.savePreset (blocker.getChildFile ("Locked.preset")));
    EXPECT_TRUE (blocker.existsAsFile());
    EXPECT_EQ (blocker.loadFileAsString(), "in the way");
    EXPECT_TRUE (testHome.findChildFiles (juce::File::findFiles, true, "Locked*").isEmpty());
}

TEST_F (PresetFile, NaNIsWrittenAsTextThatReadsBackAsNaN)
{
    processor().history.store (std::numeric_limits<float>::quiet_NaN());
    processor().cameraAngle.store (std::numeric_limits<float>::infinity());

    const auto file = track (PresetManager::presetsDirectory.getChildFile ("Odd Numbers.preset"));
    ASSERT_TRUE (presets().savePreset (file));
    EXPECT_TRUE (file.loadFileAsString().contains (" history=\"nan\" "));

    scramble();
    presets().loadPreset ("100:Odd Numbers");
    EXPECT_EQ (presets().currentPresetName, "Odd Numbers");
    EXPECT_TRUE (std::isnan (processor().history.load()));
    EXPECT_EQ (processor().cameraAngle.load(), std::numeric_limits<float>::infinity());
}
