/*
 * Checks how loadPreset reads an identifier made of a number, a colon and a name. The number read
 * before the first colon picks the source: below 100 the factory set, from 100 up the user presets
 * folder. The rest of the text names the preset. Each case scrambles the block, loads, and
 * compares the block before and after, so a load that finds nothing must leave every member
 * untouched. SetUp adds a user Diablo.preset whose name, background and bucket count differ from
 * the factory Diablo, so one name can tell the two sources apart.
 */
#include "PresetTestSupport.h"

using namespace preset_tests;

namespace
{
// Builds the text of a minimal user preset file with only five keys set; the bucket value is what
// the checks read back to tell which record was loaded.
std::string userPreset (const std::string& name, int bucket)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Parameters name=\"" + name + "\" bucket=\""
           + std::to_string (bucket) + "\" energy=\"-60\" history=\"20.0\" background=\"ff123456\"/>\r\n";
}

// nothing means the block after the load equals the block before it.
enum class Source { factory, user, nothing };

struct IdentifierCase
{
    const char* identifier;
    Source expected;
};

class PresetIdentifier : public PresetTest
{
protected:
    void SetUp() override
    {
        PresetTest::SetUp();
        // The file shares the factory preset's name, so "1:Diablo" and "100:Diablo" reach
        // different records. The name stored inside, "Diablo (mine)", differs from the file name.
        writePresetFile ("Diablo.preset", userPreset ("Diablo (mine)", 33));
    }

    // Scrambling first puts values that match no preset in every member, so any record that is
    // written changes the block, and an equal block can only mean nothing was written.
    Source sourceAfterLoading (const juce::String& identifier)
    {
        scramble();
        const auto before = block();
        presets().loadPreset (identifier);
        const auto after = block();

        if (after == before)
            return Source::nothing;

        // The factory Diablo is recognised by its name, its background 0xff0d0202 and its 75
        // buckets; the user file by the three values SetUp wrote.
        if (after.name == "Diablo" && after.background == 0xff0d0202u && after.numBuckets == 75)
            return Source::factory;

        if (after.name == "Diablo (mine)" && after.background == 0xff123456u && after.numBuckets == 33)
            return Source::user;

        // Any other block, such as a different preset or a mix of both records, fails the check
        // here and prints the whole block.
        ADD_FAILURE() << identifier << " loaded something else: " << ::testing::PrintToString (after);
        return Source::nothing;
    }
};
} // namespace

TEST_F (PresetIdentifier, NumberBeforeTheFirstColonChoosesTheSource)
{
    // Worked readings: "099" reads 99, so factory, and "0100" reads 100, so user. Zero and
    // negatives fall below 100 and go to the factory set. A lower-case name, a trailing blank, an
    // empty name, no colon at all, and the empty string each load nothing.
    const IdentifierCase cases[] = {
        { "99:Diablo", Source::factory },
        { "100:Diablo", Source::user },
        { "1:Diablo", Source::factory },
        { "-3:Diablo", Source::factory },
        { "abc:Diablo", Source::factory },        // no number reads 0
        { ":Diablo", Source::factory },
        { "  +150:Diablo", Source::user },        // leading blanks and a sign
        { " -150:Diablo", Source::factory },
        { "100abc:Diablo", Source::user },        // reading stops at the first non-digit
        { "099:Diablo", Source::factory },
        { "0100:Diablo", Source::user },
        { "99999999999:Diablo", Source::user },   // beyond the int range, still 100 or more
        { "-99999999999:Diablo", Source::factory },
        { "4294967396:Diablo", Source::user },    // 2^32 + 100: must not wrap to 100 - or to 4
        { "4294967299:Diablo", Source::user },
        { "1:diablo", Source::nothing },          // names compare with case
        { "1:Diablo ", Source::nothing },
        { "1:", Source::nothing },
        { "100:", Source::nothing },
        { "Diablo", Source::nothing },
        { "", Source::nothing },
    };

    // Each case runs through sourceAfterLoading, which scrambles again, so no case depends on the
    // one before it.
    for (const auto& c : cases)
        EXPECT_EQ (sourceAfterLoading (c.identifier), c.expected) << "identifier \"" << c.identifier << "\"";
}

TEST_F (PresetIdentifier, UserNamesCompareWithCaseWhereTheFileSystemDoes)
{
    // A user preset is found by its file, so whether another letter case names it is up to
    // the file system. This holds the loader to case only where files are told apart by case.
    for (auto* probe : { "diablo.preset", "DIABLO.preset" })
        if (PresetManager::presetsDirectory.getChildFile (probe).exists())
            GTEST_SKIP() << "the presets folder ignores letter case: " << probe << " opens Diablo.preset";

    // Here the folder tells files apart by case, so no file answers to either spelling and the
    // block must stay as it was.
    EXPECT_EQ (sourceAfterLoading ("100:diablo"), Source::nothing);
    EXPECT_EQ (sourceAfterLoading ("100:DIABLO"), Source::nothing);
}

TEST_F (PresetIdentifier, FactoryNamesAreFoundByNameWhateverTheNumber)
{
    scramble();
    // 7 is below 100 but is not the row's id, yet Hello World is still found by name, and its
    // energy of -500 shows the row was applied.
    presets().loadPreset ("7:Hello World");
    EXPECT_EQ (presets().currentPresetName, "Hello World");
    EXPECT_EQ (processor().minDb.load(), -500);

    // Both carry the id "54"; names, not ids, find them.
    presets().loadPreset ("1:Goldenblue");
    EXPECT_EQ (presets().currentPresetName, "Goldenblue");
    // The two camera angles differ, showing each name reached its own row even though both rows
    // carry the same id.
    EXPECT_EQ (processor().cameraAngle.load(), -12.0f);

    presets().loadPreset ("1:Sunburn");
    EXPECT_EQ (presets().currentPresetName, "Sunburn");
    EXPECT_EQ (processor().cameraAngle.load(), -11.0f);
    EXPECT_EQ (processor().convergence.load(), 0.1934000104665756f);

    // The name written with a character reference in the set is the decoded one.
    presets().loadPreset (juce::String::fromUTF8 ("21:El Cl\xc3\xa1sico"));
    // The loaded name compares equal to the decoded UTF-8 text, not to the character reference.
    EXPECT_EQ (presets().currentPresetName, juce::String::fromUTF8 ("El Cl\xc3\xa1sico"));
}

TEST_F (PresetIdentifier, NumbersFromOneHundredReadOnlyUserFiles)
{
    // No "Hello World.preset" exists: the factory preset of that name is not a fallback.
    scramble();
    const auto before = block();
    // 100 selects the user folder, which has no Hello World.preset, so the load writes nothing.
    presets().loadPreset ("100:Hello World");
    EXPECT_EQ (block(), before);
}

TEST_F (PresetIdentifier, FurtherColonsBelongToTheName)
{
    writePresetFile ("a:b.preset", userPreset ("colon", 41));

    scramble();
    // Only the first colon splits the identifier: 101 selects user files and "a:b" opens
    // a:b.preset.
    presets().loadPreset ("101:a:b");
    EXPECT_EQ (presets().currentPresetName, "colon");
    EXPECT_EQ (processor().numBuckets.load(), 41);
}

TEST_F (PresetIdentifier, UserFileKeepsTheNameStoredInside)
{
    // Renamed outside the program: found under its file name, named by its content.
    writePresetFile ("Renamed.preset", userPreset ("Original", 22));

    scramble();
    presets().loadPreset ("100:Renamed");
    // currentPresetName takes the name attribute inside the file, not the file name used to find
    // it.
    EXPECT_EQ (presets().currentPresetName, "Original");
    EXPECT_EQ (processor().numBuckets.load(), 22);
    // One bucket key sets both numBuckets and the bandpass bank's band count.
    EXPECT_EQ (processor().bandpassBank.bandCount.load(), 22);
}

TEST_F (PresetIdentifier, NamesThatLeaveThePresetsFolderNameNothing)
{
    const auto text = userPreset ("outside", 55);
    auto parent = PresetManager::presetsDirectory.getParentDirectory();
    track (parent.getChildFile ("Escaped.preset")).replaceWithText (text);

    auto sub = track (PresetManager::presetsDirectory.getChildFile ("sub"));
    sub.createDirectory();
    sub.getChildFile ("Nested.preset").replaceWithText (text);

    auto absolute = track (testHome.getChildFile ("Absolute.preset"));
    absolute.replaceWithText (text);

    // The four names reach one level up, into a subfolder, to an absolute path (dropLastCharacters
    // (7) strips ".preset") and through a tilde. Each of these files exists, yet each load must
    // leave the block unchanged.
    for (const auto& identifier : { juce::String ("100:../Escaped"), juce::String ("100:sub/Nested"),
                                    "100:" + absolute.getFullPathName().dropLastCharacters (7),
                                    juce::String ("100:~/Absolute") })
    {
        scramble();
        const auto before = block();
        presets().loadPreset (identifier);
        EXPECT_EQ (block(), before) << identifier;
    }
}

TEST_F (PresetIdentifier, FilesThatCannotBeReadLoadNothing)
{
    writePresetFile ("Empty.preset", std::string());
    writePresetFile ("Other.preset", "<Settings name=\"x\" bucket=\"5\"/>");
    writePresetFile ("Broken.preset", "<Parameters name=\"x\" bucket=\"5\"");
    track (PresetManager::presetsDirectory.getChildFile ("Folder.preset")).createDirectory();

    // Covers an empty file, a root element other than Parameters, unterminated XML, a folder named
    // like a preset, and a missing file.
    for (auto* identifier : { "100:Empty", "100:Other", "100:Broken", "100:Folder", "100:Missing" })
    {
        scramble();
        const auto before = block();
        presets().loadPreset (identifier);
        EXPECT_EQ (block(), before) << identifier;
        // A failed load also raises no buffer reset.
        EXPECT_FALSE (processor().resetBuffersRequested.load()) << identifier;
    }
}
