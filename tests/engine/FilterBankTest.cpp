/*
 * Checks how the engine's band-pass bank lays out its filters from a band count and a sample rate.
 * Each test writes the count into both atomics with setBandCount, calls update_filter, then reads
 * the rebuilt filters vector. The parameterised case recomputes every centre and the shared value
 * k from the logarithmic slices between 20 Hz and 20 kHz, and it demands exact equality. The
 * example cases fix the default sample rate, the empty bank for counts of zero or below, and the
 * clamp to Processor::maxBandCount.
 */
#include "EngineTestSupport.h"

#include <cmath>
#include <limits>

// The bank divides 20 Hz to 20 kHz into N equal logarithmic slices; band j sits at the
// geometric centre of slice j and every band shares the lowest slice's centre/width ratio.

namespace
{
// One band count paired with the quoted k it should give; the check is only as close as that
// quoted rounding.
struct BankCase
{
    int bands;
    double roundedK;  // as quoted, rounded
    double rounding;  // half a unit of the quoted last digit
};

class FilterBank : public ::testing::TestWithParam<BankCase>
{
};

TEST_P (FilterBank, CentresAndDampingFollowTheLogarithmicSlices)
{
    const auto [n, roundedK, rounding] = GetParam();

    Processor engine;
    engine_test::setBandCount (engine, n);
    // The rate is stored before update_filter so that the rebuilt filters take 48000 and not the
    // 44100 default.
    engine.bandpassBank.sampleRate.store (48000.0);
    engine.bandpassBank.update_filter();

    const auto& filters = engine.bandpassBank.filters;
    ASSERT_EQ ((int) filters.size(), n);

    const double log20 = 1.3010299956639813; // log10 (20)
    EXPECT_NEAR (log20, std::log10 (20.0), 1e-15);
    // Slice j spans 3/n decades from 20 Hz, so its centre lies at (2j+1)/(2n) of three decades
    // above log10(20). With n = 2, lowCentre ≈ 10^2.051 ≈ 112.5 Hz and lowTop ≈ 10^2.801 ≈ 632.5
    // Hz.
    const double lowCentre = std::pow (10.0, (1.0 / (2.0 * n)) * 3.0 + log20);
    const double lowTop = std::pow (10.0, (2.0 / (2.0 * n)) * 3.0 + log20);
    // k is the lowest band's centre divided by its width. For n = 2 that is 112.5 / 612.5 ≈ 0.184,
    // which lies within 0.005 of the quoted 0.18.
    const double k = lowCentre / (lowTop - 20.0);

    EXPECT_NEAR (k, roundedK, rounding);

    for (int j = 0; j < n; ++j)
    {
        const auto& f = filters[(size_t) j];
        const double centre = std::pow (10.0, ((2.0 * j + 1.0) / (2.0 * n)) * 3.0 + log20);

        // The engine's centres must come from this very expression, bit for bit; the next line
        // checks the closed form 20·1000^((2j+1)/(2n)) only loosely.
        EXPECT_EQ (f.frequency, centre) << "band " << j;
        EXPECT_NEAR (f.frequency, 20.0 * std::pow (1000.0, (2.0 * j + 1.0) / (2.0 * n)), 1e-9 * centre) << "band " << j;
        // Every band carries the lowest band's k, and a freshly built filter starts with all four
        // state values at zero.
        EXPECT_EQ (f.k, k) << "band " << j;
        EXPECT_EQ (f.sampleRate, 48000.0);
        EXPECT_EQ (f.s1[0], 0.0);
        EXPECT_EQ (f.s1[1], 0.0);
        EXPECT_EQ (f.s2[0], 0.0);
        EXPECT_EQ (f.s2[1], 0.0);
    }

    // Neighbouring centres stand one slice apart on the logarithmic axis.
    for (int j = 1; j < n; ++j)
        EXPECT_NEAR (filters[(size_t) j].frequency / filters[(size_t) j - 1].frequency,
                     std::pow (1000.0, 1.0 / n), 1e-9);
}

// The name generator turns each case into a test name such as 18Bands.
INSTANTIATE_TEST_SUITE_P (BandCounts, FilterBank,
                          ::testing::Values (BankCase { 2, 0.18, 0.005 }, BankCase { 18, 2.59, 0.005 },
                                             BankCase { 75, 10.9, 0.05 }, BankCase { 100, 14.5, 0.05 }),
                          [] (const auto& info) { return std::to_string (info.param.bands) + "Bands"; });

TEST (FilterBankExamples, SeventyFiveBandsRunFromAbout21HzToAbout19kHz)
{
    Processor engine;
    engine_test::setBandCount (engine, 75);
    engine.bandpassBank.update_filter();

    const auto& filters = engine.bandpassBank.filters;
    ASSERT_EQ (filters.size(), 75u);
    // With 75 bands each slice is 0.04 decades wide. The first centre is 20·10^0.02 ≈ 20.94 Hz and
    // the last is 20000/10^0.02 ≈ 19099 Hz. No rate was stored, so the 44100 default applies.
    EXPECT_NEAR (filters.front().frequency, 20.9, 0.05);
    EXPECT_NEAR (filters.back().frequency, 19100.0, 50.0);
    EXPECT_EQ (filters.front().sampleRate, 44100.0);
}

TEST (FilterBankExamples, NoFiltersForZeroOrNegativeCounts)
{
    Processor engine;

    for (int count : { 0, -1, -100000 })
    {
        // An 18-filter bank is built first, so the check shows that a non-positive count empties
        // an existing bank.
        engine_test::setBandCount (engine, 18);
        engine.bandpassBank.update_filter();
        ASSERT_EQ (engine.bandpassBank.filters.size(), 18u);

        engine_test::setBandCount (engine, count);
        engine.bandpassBank.update_filter();
        EXPECT_TRUE (engine.bandpassBank.filters.empty()) << count;
    }
}

TEST (FilterBankExamples, CountsAboveTheCapBuildTheCap)
{
    Processor engine;

    for (int count : { Processor::maxBandCount + 1, 100000, std::numeric_limits<int>::max() })
    {
        engine_test::setBandCount (engine, count);
        engine.bandpassBank.update_filter();

        const auto& filters = engine.bandpassBank.filters;
        ASSERT_EQ ((int) filters.size(), Processor::maxBandCount) << count;

        // Laid out as the cap's own count would be: the slices still span 20 Hz to 20 kHz.
        const auto capped = straightforward::buildBank (Processor::maxBandCount, 44100.0);
        // Each capped bank must match straightforward::buildBank at the cap exactly, so an
        // oversized count is clamped before the slices are computed.
        EXPECT_EQ (filters.front().frequency, capped.front().frequency);
        EXPECT_EQ (filters.back().frequency, capped.back().frequency);
        EXPECT_EQ (filters.back().k, capped.back().k);
        // The last centre sits half a slice below the top, so it stays under 20 kHz.
        EXPECT_LT (filters.back().frequency, 20000.0);
    }
}
} // namespace
