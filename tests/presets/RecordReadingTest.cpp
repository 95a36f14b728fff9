/*
 * Feeds loadState hand-built Parameters trees and checks how each kind of value reaches the
 * processor. Counts are rounded to int and clamped, floats are narrowed from text, rainbow is read
 * from several text forms, and colours are built from hex digits. Values come either as text, as a
 * preset file gives them, or as other var types, as a state block may carry them. Keys left out
 * read as zero, while trees of any other type change nothing and raise no buffer reset.
 */
#include "PresetTestSupport.h"

#include <cmath>
#include <limits>

using namespace preset_tests;

namespace
{
using RecordReading = PresetTest;

// These are the bounds a count clamps to when the value read lies beyond int.
constexpr int intMax = std::numeric_limits<int>::max();
constexpr int intMin = std::numeric_limits<int>::min();
} // namespace

TEST_F (RecordReading, CountsRoundToNearestWithHalvesToEven)
{
    // Worked cases: "74.5" lies halfway and goes to the even 74, while "75.5" goes to 76. " 12abc"
    // reads the leading number after the blanks, and "1e3" takes its exponent. "abc", the empty
    // string and "nan" give 0. "4294967296" and "2147483647.4" clamp to intMax rather than
    // wrapping, and "-1e-99999999999" is a tiny negative that rounds to 0.
    const std::pair<const char*, int> cases[] = {
        { "74.5", 74 }, { "75.5", 76 }, { "2.5", 2 }, { "-0.5", 0 }, { "-1.5", -2 }, { "-2.5", -2 },
        { "74.49", 74 }, { "74.51", 75 }, { "75", 75 }, { "-500", -500 }, { " 12abc", 12 },
        { "1e3", 1000 }, { "abc", 0 }, { "", 0 }, { "nan", 0 },
        { "1e400", intMax }, { "-1e400", intMin }, { "1e99999999999", intMax }, { "-1e-99999999999", 0 },
        { "4294967296", intMax }, { "2147483647.4", intMax }, { "-2147483648", intMin },
        { "100000", 100000 },
    };

    for (const auto& [text, expected] : cases)
    {
        // The same text goes under bucket, which sets numBuckets and bandCount, and under energy,
        // which sets minDb, so each case checks all three.
        presets().loadState (textRecord ({ { "bucket", text }, { "energy", text } }));
        EXPECT_EQ (processor().numBuckets.load(), expected) << '"' << text << '"';
        EXPECT_EQ (processor().bandpassBank.bandCount.load(), expected) << '"' << text << '"';
        EXPECT_EQ (processor().minDb.load(), expected) << '"' << text << '"';
    }
}

TEST_F (RecordReading, NonTextCountsConvertWithoutOverflow)
{
    // Worked cases: double 74.5 rounds to the even 74, NaN reads 0, the int64 2^40 clamps to
    // intMax, true reads 1 and an empty var reads 0.
    const std::pair<juce::var, int> cases[] = {
        { juce::var (74.5), 74 },
        { juce::var (std::numeric_limits<double>::quiet_NaN()), 0 },
        { juce::var (1.0e300), intMax },
        { juce::var (-std::numeric_limits<double>::infinity()), intMin },
        { juce::var ((juce::int64) 1 << 40), intMax },
        { juce::var (true), 1 },
        { juce::var(), 0 },
    };

    for (const auto& [value, expected] : cases)
    {
        juce::ValueTree record ("Parameters");
        record.setProperty ("bucket", value, nullptr);
        presets().loadState (record);
        EXPECT_EQ (processor().numBuckets.load(), expected) << value.toString();
    }
}

TEST_F (RecordReading, NumbersNarrowToFloatAsRead)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float largest = std::numeric_limits<float>::max();

    // Text is narrowed to float after reading. "1e39" fits a double but overflows to float
    // infinity, "1e-50" underflows to 0, and "3.4028235e38" stays the largest float instead of
    // overflowing.
    const std::pair<const char*, float> cases[] = {
        { "500.0", 500.0f }, { "0.09000000357627869", 0.09f }, { "1e9", 1.0e9f }, { "-5", -5.0f },
        { "1e39", inf }, { "-1e400", -inf }, { "1e99999999999", inf }, { "inf", inf },
        { "3.4028235e38", largest }, { "1e-50", 0.0f }, { "text", 0.0f }, { "  2.5xyz", 2.5f },
    };

    for (const auto& [text, expected] : cases)
    {
        presets().loadState (textRecord ({ { "history", text }, { "convergence", text }, { "interval", text },
                                           { "cameraPosition", text }, { "x", text }, { "y", text }, { "z", text } }));

        // The cameraPosition key fills cameraAngle, and x, y and z fill the three cameraPosition
        // members.
        for (auto* member : { &processor().history, &processor().convergence, &processor().interval,
                              &processor().cameraAngle, &processor().cameraPosition[0],
                              &processor().cameraPosition[1], &processor().cameraPosition[2] })
            EXPECT_EQ (member->load(), expected) << '"' << text << '"';
    }

    presets().loadState (textRecord ({ { "history", "nan" } }));
    // NaN never compares equal to itself, so it is checked with isnan.
    EXPECT_TRUE (std::isnan (processor().history.load()));
}

TEST_F (RecordReading, RainbowTextForms)
{
    // Any text that starts with a nonzero integer reads true, "4294967296" included, which must
    // not wrap to 0. "true" and "yes" count in any case and with blanks around them; "on", "true
    // story" and "-0" read false.
    const std::pair<const char*, bool> cases[] = {
        { "1", true }, { "true", true }, { "TRUE", true }, { "  True \t", true }, { "yes", true }, { " YeS ", true },
        { "-1", true }, { "7abc", true }, { "  2", true }, { "4294967296", true }, { "-2147483648", true },
        { "0", false }, { "00", false }, { "false", false }, { "no", false }, { "on", false }, { "", false },
        { "true story", false }, { "-0", false },
    };

    for (const auto& [text, expected] : cases)
    {
        // Storing the opposite value first makes each case show that the load wrote the value.
        processor().rainbow.store (! expected);
        presets().loadState (textRecord ({ { "rainbow", text } }));
        EXPECT_EQ (processor().rainbow.load(), expected) << '"' << text << '"';
    }

    processor().rainbow.store (true);
    presets().loadState (textRecord ({ { "name", "no rainbow key" } }));
    // A record without a rainbow key turns it off, as a missing key reads as zero.
    EXPECT_FALSE (processor().rainbow.load());
}

TEST_F (RecordReading, ColourTextTakesEveryHexDigitKeepingTheLastEight)
{
    // Every hex digit in the text counts and any other character is skipped, so "#ff00ff00" and
    // "FF-00-12-34" read their digits alone. "123456789" has nine digits and keeps the last eight,
    // 0x23456789; text with no digit gives 0.
    const std::pair<const char*, uint32_t> cases[] = {
        { "ffff0000", 0xffff0000u }, { "212121", 0x00212121u }, { "#ff00ff00", 0xff00ff00u },
        { "123456789", 0x23456789u }, { "0", 0u }, { "zz", 0u }, { "FF-00-12-34", 0xff001234u }, { "", 0u },
    };

    for (const auto& [text, expected] : cases)
    {
        presets().loadState (textRecord ({ { "color0", text }, { "color5", text }, { "background", text } }));
        const auto b = block();
        EXPECT_EQ (b.colours[0], expected) << text;
        EXPECT_EQ (b.colours[5], expected) << text;
        EXPECT_EQ (b.background, expected) << text;
    }
}

TEST_F (RecordReading, MissingPropertiesReadAsZero)
{
    // An empty Parameters tree sets every member and the name to zero or empty, and still requests
    // a buffer reset.
    presets().loadState (juce::ValueTree ("Parameters"));

    Block zero;
    EXPECT_EQ (block(), zero);
    EXPECT_TRUE (processor().resetBuffersRequested.load());
}

TEST_F (RecordReading, OtherTreesAreIgnored)
{
    scramble();
    const auto before = block();

    // A null tree, a tree whose type differs only in letter case, and a tree of another type with
    // valid keys are all ignored.
    presets().loadState (juce::ValueTree());
    presets().loadState (juce::ValueTree ("parameters"));
    presets().loadState (juce::ValueTree ("Preset").setProperty ("name", "x", nullptr).setProperty ("bucket", 5, nullptr));

    EXPECT_EQ (block(), before);
    EXPECT_FALSE (processor().resetBuffersRequested.load());
}

TEST_F (RecordReading, NaNValuesFromABlockAreReadSafely)
{
    // A state block can carry any double bits, also where text is expected.
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    juce::ValueTree record ("Parameters");
    // NaN is set under keys read as text, counts, floats, the flag and a colour.
    for (auto* key : { "name", "bucket", "energy", "history", "color0", "background", "rainbow", "z" })
        record.setProperty (key, nan, nullptr);

    presets().loadState (record);

    // The name reads the double as its text, "nan", while the counts fall back to 0.
    EXPECT_EQ (presets().currentPresetName, "nan");
    EXPECT_EQ (processor().numBuckets.load(), 0);
    EXPECT_EQ (processor().minDb.load(), 0);
    EXPECT_TRUE (std::isnan (processor().history.load()));
    EXPECT_TRUE (std::isnan (processor().cameraPosition[2].load()));
    EXPECT_TRUE (processor().rainbow.load());   // a double reads as on unless it is zero
    EXPECT_EQ (block().colours[0], 0x0000000au); // the hex digit of "nan"
}
