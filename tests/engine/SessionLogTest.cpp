/*
 * Checks the session log that constructing a processor opens: one new, empty file in a log folder
 * under the documents directory, named after the millisecond counter and closed when the processor
 * goes away. A second processor built while the first lives joins that session and makes no file
 * of its own. Once both are gone, the next processor starts a fresh file. A plain file where the
 * folder should be leaves the processor running without a log. Every test skips unless HOME is a
 * throw-away home, because they create, move and delete entries in its documents.
 */
#include "EngineTestSupport.h"

#include "processor/TessmerLogger.h"

#include <cstdlib>

namespace
{
// Every path these tests touch comes from here, which is why homeIsATestHome also checks that this
// directory lies inside HOME.
juce::File documents()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}

juce::File logFolder()
{
    return documents().getChildFile ("Tessmer logs");
}

juce::StringArray logNames()
{
    juce::StringArray names;
    // Files only, not recursive, so a parked folder is not counted; names alone are enough for
    // comparing before and after.
    for (const auto& f : logFolder().findChildFiles (juce::File::findFiles, false, "*"))
        names.add (f.getFileName());
    return names;
}

/** These tests move folders about: only ever inside a throw-away home. */
bool homeIsATestHome()
{
    // An unset HOME gives false; an exact match with the variable below gives true; otherwise HOME
    // must sit under the temp directory with documents under HOME.
    const auto* home = std::getenv ("HOME");
    const auto* testHome = std::getenv ("ORBISK_TEST_HOME");
    if (home == nullptr)
        return false;

    const juce::File homeDir (juce::String::fromUTF8 (home));
    if (testHome != nullptr && homeDir == juce::File (juce::String::fromUTF8 (testHome)))
        return true;

    return homeDir.isAChildOf (juce::File::getSpecialLocation (juce::File::tempDirectory))
        && documents().isAChildOf (homeDir);
}

/** Makes sure the next session sees a millisecond counter no earlier session had. */
void moveCounterOn()
{
    // Waiting 3 ms moves the counter past the value that named the previous session's file, so two
    // files never share a name.
    juce::Thread::sleep (3);
    // Refreshes the value that getApproximateMillisecondCounter returns, so the lower bound taken
    // in the test is current.
    juce::Time::getMillisecondCounter();
}

// Must come first in a test, before anything is created or moved.
#define REQUIRE_TEST_HOME()                                                                     \
    if (! homeIsATestHome())                                                                    \
        GTEST_SKIP() << "HOME is not a temporary test folder; not touching its documents";

TEST (SessionLog, EachProcessorLeavesOneNewEmptyFile)
{
    REQUIRE_TEST_HOME();

    // Two rounds show that the log closes with one processor and reopens with a new file for the
    // next.
    for (int round = 0; round < 2; ++round)
    {
        moveCounterOn();
        const auto before = logNames();
        // The counter in the new file's name must fall between this reading and the one taken
        // right after construction.
        const auto counterBefore = juce::Time::getApproximateMillisecondCounter();

        juce::String created;
        {
            QuarvelProcessor processor;
            const auto counterAfter = juce::Time::getApproximateMillisecondCounter();

            const auto after = logNames();
            ASSERT_EQ (after.size(), before.size() + 1);

            for (const auto& name : after)
                if (! before.contains (name))
                    created = name;

            ASSERT_TRUE (created.startsWith ("Tessmer_log") && created.endsWith (".txt")) << created;
            // Strips the prefix and the extension, so "Tessmer_log123456.txt" gives "123456".
            const auto digits = created.fromFirstOccurrenceOf ("Tessmer_log", false, false).upToLastOccurrenceOf (".txt", false, false);
            ASSERT_TRUE (digits.containsOnly ("0123456789")) << created;
            // Narrowed to uint32 to match the counter readings it is compared with.
            const auto counter = (juce::uint32) digits.getLargeIntValue();
            EXPECT_GE (counter, counterBefore);
            EXPECT_LE (counter, counterAfter);

            EXPECT_TRUE (TessmerLogger::Get().outputStream.is_open());
        }

        // Closed with the processor, kept, and still empty.
        EXPECT_FALSE (TessmerLogger::Get().outputStream.is_open());
        // The file outlives the processor and holds zero bytes, so nothing was written to it
        // during construction or destruction.
        const auto file = logFolder().getChildFile (created);
        EXPECT_TRUE (file.existsAsFile());
        EXPECT_EQ (file.getSize(), 0);
    }
}

TEST (SessionLog, SecondProcessorWhileTheFirstLivesMakesNoSecondFile)
{
    REQUIRE_TEST_HOME();

    moveCounterOn();
    const auto before = logNames().size();

    // The counter moves on between the two, so a second file would get a different name and show
    // up in the count instead of colliding.
    auto first = std::make_unique<QuarvelProcessor>();
    moveCounterOn();
    auto second = std::make_unique<QuarvelProcessor>();

    EXPECT_EQ (logNames().size(), before + 1);
    EXPECT_TRUE (TessmerLogger::Get().outputStream.is_open());

    second.reset();
    first.reset();
    EXPECT_FALSE (TessmerLogger::Get().outputStream.is_open());

    // A later processor starts a fresh session with a file of its own.
    moveCounterOn();
    {
        QuarvelProcessor third;
        // Two in all since this test began: one for the first pair, one for this processor.
        EXPECT_EQ (logNames().size(), before + 2);
        EXPECT_TRUE (TessmerLogger::Get().outputStream.is_open());
    }
}

TEST (SessionLog, APlainFileInPlaceOfTheFolderLeavesTheProcessorWithoutALog)
{
    REQUIRE_TEST_HOME();

    const auto folder = logFolder();
    // Created first so the move below has something to move even on a fresh home.
    folder.createDirectory();
    // A name no entry has yet, so the real folder is not overwritten.
    const auto parked = documents().getNonexistentChildFile ("Tessmer logs parked", "");
    ASSERT_TRUE (folder.moveFileTo (parked));
    ASSERT_TRUE (folder.replaceWithText ("not a folder"));

    {
        QuarvelProcessor processor;
        EXPECT_FALSE (TessmerLogger::Get().outputStream.is_open());

        // It starts normally all the same: the start-up preset is loaded and audio queues.
        EXPECT_EQ (processor.getName(), juce::String ("Orbisk"));
        // Equal counts show the start-up preset was applied.
        EXPECT_EQ (processor.processor.bandpassBank.bandCount.load(), processor.processor.numBuckets.load());
        juce::AudioBuffer<float> block (2, 32);
        block.clear();
        juce::MidiBuffer midi;
        processor.processBlock (block, midi);
        // Audio still reaches the FIFO: 32 frames in, 32 ready.
        EXPECT_EQ (processor.processor.audioFifo.getNumReady(), 32);
    }

    // The processor neither deleted nor rewrote the file it could not use as a folder.
    EXPECT_TRUE (folder.existsAsFile());
    EXPECT_EQ (folder.loadFileAsString(), juce::String ("not a folder"));

    // Puts the real folder back for later tests and runs.
    ASSERT_TRUE (folder.deleteFile());
    ASSERT_TRUE (parked.moveFileTo (folder));
    EXPECT_TRUE (folder.isDirectory());
}
} // namespace
