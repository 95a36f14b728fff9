/*
 * Checks factory preset loading: a new engine or whole processor starts on Hello World, six-digit
 * colours load with a zero alpha byte, and reloading a preset after changes restores every field
 * exactly.
 */
#include "PresetTestSupport.h"

using namespace preset_tests;

namespace
{
using FactoryLoad = PresetTest;
} // namespace

TEST_F (FactoryLoad, ConstructionLoadsHelloWorld)
{
    EXPECT_EQ (block(), helloWorld());
    // Construction also asks for the buffers to be reset.
    EXPECT_TRUE (processor().resetBuffersRequested.load());
}

TEST_F (FactoryLoad, TheWholeProcessorStartsWithHelloWorld)
{
    QuarvelProcessor audioProcessor;
    // A snapshot of both engine and preset manager, so all fields are compared at once.
    EXPECT_EQ (Block::of (audioProcessor.processor, audioProcessor.presetManager), helloWorld());
}

TEST_F (FactoryLoad, SixDigitColoursHaveNoAlpha)
{
    // Scrambling first means each field checked below must have been set by the load.
    scramble();
    presets().loadPreset ("23:Halvenmoor");

    const auto b = block();
    EXPECT_EQ (b.name, "Halvenmoor");
    for (auto c : b.colours)
        EXPECT_EQ (c, 0x00d1ec3fu);
    EXPECT_EQ (b.background, 0x00212121u);

    presets().loadPreset ("24:Neon Nites");
    EXPECT_EQ (block().background, 0u);
}

TEST_F (FactoryLoad, ReloadingAfterChangesRestoresThePreset)
{
    // The set is parsed afresh each time; nothing of an earlier load leaks into a later one.
    presets().loadPreset ("1:Diablo");
    const auto diablo = block();

    // Scrambled before going back to Hello World, so the match cannot come from state left over by
    // Diablo.
    scramble();
    presets().loadPreset ("1:Hello World");
    EXPECT_EQ (block(), helloWorld());

    presets().loadPreset ("1:Diablo");
    // Reloading gives exactly the first Diablo snapshot.
    EXPECT_EQ (block(), diablo);
}
