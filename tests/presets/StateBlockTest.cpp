/*
 * Drives the processor's binary state save and restore, and compares the results through Block
 * snapshots that Block::of takes from the engine and the preset manager. Each test gets a fresh
 * QuarvelProcessor after the base fixture's setup. It then fills the engine with odd or scrambled
 * values and either saves with getStateInformation or restores hand-built StateBytes blocks with
 * setStateInformation. The expected bytes come from helloWorldState, which is written without the
 * framework's writer, so a save is checked against an independent encoding. The tests also check
 * which restores set resetBuffersRequested and that a restore never waits on presetLock.
 */
#include "PresetTestSupport.h"

#include "StateBytes.h"

#include <cmath>
#include <future>
#include <thread>

using namespace preset_tests;

namespace
{
std::string hexOf (const juce::MemoryBlock& m)
{
    // Hex text makes a mismatch readable in the failure message. Equal strings mean equal size and
    // equal bytes.
    return juce::String::toHexString (m.getData(), (int) m.getSize()).toStdString();
}

/** Odd values in every member, none from a preset. */
void setOddValues (Processor& p, PresetManager& presets)
{
    // Every value lies off any preset, so a restore that drops a field, or stores it with less
    // precision, changes the snapshot.
    p.numBuckets.store (37);
    p.bandpassBank.bandCount.store (37);
    p.minDb.store (-333);
    p.history.store (999.75f);
    p.convergence.store (0.5f);
    p.interval.store (0.00123f);
    {
        // The six colours and the background are set together while colourLock is held.
        const juce::ScopedLock lock (p.colourLock);
        p.colours = { juce::Colour (0x00000001u), juce::Colour (0x0f0e0d0cu), juce::Colour (0xff000000u),
                      juce::Colour (0x80808080u), juce::Colour (0xffffffffu), juce::Colour (0x12345678u) };
        p.background = juce::Colour (0x00abcdefu);
    }
    p.rainbow.store (true);
    p.cameraAngle.store (-36.1f);
    p.cameraPosition[0].store (-0.0f);
    p.cameraPosition[1].store (1.0e-7f);
    p.cameraPosition[2].store (123456.789f);
    // The name mixes a multi-byte UTF-8 sequence with a quote, an ampersand and angle brackets,
    // and all of them must survive a save and restore unchanged.
    presets.currentPresetName = juce::String::fromUTF8 ("Caf\xc3\xa9 \"&\" <1:2>");
}

class StateBlock : public PresetTest
{
protected:
    void SetUp() override
    {
        PresetTest::SetUp();
        // A new processor is made per test, after the base setup has run, so no state carries from
        // one test into the next.
        audioProcessor = std::make_unique<QuarvelProcessor>();
    }

    Processor& engine() { return audioProcessor->processor; }
    PresetManager& manager() { return audioProcessor->presetManager; }
    // Takes a snapshot of every field a state block carries; the tests compare snapshots with ==.
    Block state() { return Block::of (engine(), manager()); }

    // Both overloads end in setStateInformation, with the size narrowed to int.
    void restore (const void* data, size_t size) { audioProcessor->setStateInformation (data, (int) size); }
    void restore (const juce::MemoryBlock& m) { restore (m.getData(), m.getSize()); }

    std::unique_ptr<QuarvelProcessor> audioProcessor;
};
} // namespace

TEST_F (StateBlock, HelloWorldBlockHasTheRecordsBytes)
{
    juce::MemoryBlock written (4096);
    written.fillWith (0xaa);   // the old content must be replaced, not appended to

    // The save must resize the block to exactly the tree's bytes; any 0xaa left at the end makes
    // the hex strings differ.
    audioProcessor->getStateInformation (written);

    EXPECT_EQ (hexOf (written), hexOf (helloWorldState().block()));
}

TEST_F (StateBlock, RoundTripRestoresEveryValueExactly)
{
    setOddValues (engine(), manager());
    // The snapshot taken before saving is the reference, so a field that the restore skips keeps
    // its scrambled value and the comparison fails.
    const auto saved = state();

    juce::MemoryBlock block;
    audioProcessor->getStateInformation (block);

    preset_tests::scramble (engine(), manager());
    restore (block);

    EXPECT_EQ (state(), saved);
    // A full Parameters restore is expected to request a buffer reset, unlike the foreign-tree
    // restores below.
    EXPECT_TRUE (engine().resetBuffersRequested.load());
}

TEST_F (StateBlock, HandWrittenBlockRestoresHelloWorld)
{
    preset_tests::scramble (engine(), manager());
    restore (helloWorldState().block());
    EXPECT_EQ (state(), helloWorld());
}

TEST_F (StateBlock, AnotherTreeTypeChangesOnlyTheName)
{
    preset_tests::scramble (engine(), manager());
    auto expected = state();

    Bytes other;
    // A tree whose type is not Parameters, holding a name and a bucket of 5: only the name is
    // taken, and the bucket is not applied.
    other.text ("Settings").count (2).textValue ("name", "foreign").intValue ("bucket", 5).count (0);
    restore (other.block());
    expected.name = "foreign";
    EXPECT_EQ (state(), expected);

    Bytes nameless;
    // Without a name property the name becomes empty, and still nothing else changes.
    nameless.text ("Settings").count (1).intValue ("bucket", 5).count (0);
    restore (nameless.block());
    expected.name = "";
    EXPECT_EQ (state(), expected);
    // Neither foreign tree asks for a buffer reset.
    EXPECT_FALSE (engine().resetBuffersRequested.load());
}

TEST_F (StateBlock, UndecodableBytesChangeNothing)
{
    preset_tests::scramble (engine(), manager());
    const auto before = state();

    const auto valid = helloWorldState();

    // Every proper prefix of a valid block is incomplete.
    for (size_t n = 0; n < valid.data.size(); ++n)
    {
        // n runs from 0 to size - 1, so the empty block and every truncation are tried, down to
        // one that lacks only the final child count. ASSERT stops at the first prefix that changes
        // the state.
        restore (valid.data.data(), n);
        ASSERT_EQ (state(), before) << "prefix of " << n << " bytes";
    }

    restore (nullptr, 0);
    // A negative size is passed directly, since the size_t helper cannot express it.
    audioProcessor->setStateInformation (valid.data.data(), -1);
    const char junk[] = "\x01\x02\x03 not a tree";
    // sizeof counts the literal's terminating NUL as well.
    restore (junk, sizeof junk);

    EXPECT_EQ (state(), before);
    EXPECT_FALSE (engine().resetBuffersRequested.load());

    // Bytes after a complete tree are ignored, as the framework ignores them.
    auto padded = valid;
    // Three extra bytes follow the closing zero child count. The name is checked because the tree
    // itself still restores as usual.
    padded.raw ({ 0xff, 0xff, 0x00 });
    restore (padded.block());
    EXPECT_EQ (state().name, "Hello World");
}

TEST_F (StateBlock, MissingPropertiesRestoreAsZero)
{
    setOddValues (engine(), manager());

    Bytes partial;
    // Only name and bucket are given. Every other field must come back as in a default Block
    // rather than keep the odd values set just before.
    partial.text ("Parameters").count (2).textValue ("name", "partial").intValue ("bucket", 12).count (0);
    restore (partial.block());

    Block expected;
    // The bucket property drives both numBuckets and bandCount, which is why setOddValues also
    // sets both.
    expected.numBuckets = expected.bandCount = 12;
    expected.name = "partial";
    EXPECT_EQ (state(), expected);
}

TEST_F (StateBlock, RestoringTakesNoPresetLock)
{
    // A render frame may hold presetLock for as long as it likes; restoring must not wait.
    std::promise<void> locked, release;
    // This thread plays a render frame: it takes presetLock, signals locked, and holds the lock
    // until release is set.
    std::thread frame ([&]
    {
        const juce::ScopedLock lock (manager().presetLock);
        locked.set_value();
        release.get_future().wait();
    });
    // The restore starts only once the lock is surely held.
    locked.get_future().wait();

    auto restored = std::async (std::launch::async, [&]
    {
        // The block is restored from this thread's point of view only; nothing else runs.
        restore (helloWorldState().block());
    });

    // A restore that blocked on presetLock could not finish while the lock is held, so the timeout
    // turns a hang into a failure.
    const bool finished = restored.wait_for (std::chrono::seconds (20)) == std::future_status::ready;
    // Release comes before join, so that a blocked restore can finish and the frame thread can
    // return; otherwise join would never return.
    release.set_value();
    frame.join();
    // The future must finish before the fixture destroys the processor it uses.
    restored.wait();

    EXPECT_TRUE (finished) << "setStateInformation waited for presetLock";
}
