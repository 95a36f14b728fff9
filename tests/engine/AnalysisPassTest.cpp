/*
 * Checks that the analysis pass of Processor reproduces the plain arithmetic of
 * straightforward::Analysis bit for bit on each kernel instruction set and band count, and that
 * filter state is handled correctly across passes, rate and band-count changes, silence, tiny and
 * non-finite states and rates that are too low. Most tests build a PassRig of engine, reference
 * and test signal. Each pushes the same pairs into the reference with feed and calls runPass on
 * the engine and then oracle.pass() exactly once per pass. Both sides carry filter state forward,
 * so skipping either call puts them a pass apart.
 */
#include "EngineTestSupport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <tuple>

using engine_test::expectSameAsOracle;
using engine_test::expectSameBuckets;
using engine_test::feed;
using engine_test::PassRig;
using engine_test::runPass;
using engine_test::setBandCount;
using engine_test::StereoSignal;

namespace
{
/** Runs a test body with the kernel on one instruction set, and back on the widest after. */
class KernelVariant
{
public:
    // supported holds the result of useInstructionSet, which the tests treat as true only when
    // this processor can run the set; an unsupported set makes the test skip rather than fail.
    explicit KernelVariant (analysis::InstructionSet set) : supported (analysis::useInstructionSet (set)) {}
    ~KernelVariant() { analysis::useInstructionSet (widest); }

    const bool supported;

private:
    const analysis::InstructionSet widest = analysis::activeInstructionSet();
};

// Gives the readable name used in skip messages and in the generated test names; the "?" return
// covers a value outside the three enumerators.
const char* nameOf (analysis::InstructionSet set)
{
    switch (set)
    {
        case analysis::InstructionSet::baseline: return "Baseline";
        case analysis::InstructionSet::avx2: return "Avx2";
        case analysis::InstructionSet::avx512: return "Avx512";
    }
    return "?";
}

// Each instance is parameterised by an (instruction set, band count) pair.
class AnalysisPass : public ::testing::TestWithParam<std::tuple<analysis::InstructionSet, int>>
{
};

// Several passes with fresh audio in between and one without: no code path of the
// engine may change a single bit of any band's outputs, energies or correlation.
TEST_P (AnalysisPass, MatchesTheStraightforwardArithmeticBitForBit)
{
    const auto [set, bands] = GetParam();
    KernelVariant variant (set);
    if (! variant.supported)
        GTEST_SKIP() << "this processor lacks " << nameOf (set);

    // The second argument is the transport's playing state; the stopped-transport test passes
    // false, and expectSameAsOracle takes the same flag.
    PassRig rig (bands, true);
    auto& [engine, oracle, signal] = rig;

    // A large batch, a partial one, none at all (only the filter states move on) and an odd small
    // count, each run through the same engine and reference so errors carried between passes also
    // show.
    for (int newPairs : { 4096, 1000, 0, 17 })
    {
        feed (oracle, signal, newPairs);
        // The engine pass runs before the reference pass, and each is called once per loop so both
        // advance their states in step.
        const auto published = runPass (engine, oracle);
        const auto expected = oracle.pass();

        SCOPED_TRACE (testing::Message() << bands << " bands, " << newPairs << " new pairs");
        expectSameAsOracle (published, expected, true);
        expectSameBuckets (engine.buckets, oracle);

        // The bucket container's own sums over the stored outputs agree as well.
        const auto energies = engine.buckets.computedEnergy();
        const auto correlations = engine.buckets.computedCrossCorrelation();
        ASSERT_EQ (energies.size(), expected.size());
        ASSERT_EQ (correlations.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_TRUE (engine_test::sameFloat (energies[i].left, expected[i].energyLeft)) << i;
            EXPECT_TRUE (engine_test::sameFloat (energies[i].right, expected[i].energyRight)) << i;
            EXPECT_TRUE (engine_test::sameFloat (correlations[i], expected[i].correlation)) << i;
        }
    }
}

// Three instruction sets times nine band counts give 27 instances, named like "Avx2_18Bands";
// counts around 10 to 12 straddle the eleventh band, which the identical-channel test treats
// differently.
INSTANTIATE_TEST_SUITE_P (BandCounts, AnalysisPass,
                          ::testing::Combine (::testing::Values (analysis::InstructionSet::baseline,
                                                                 analysis::InstructionSet::avx2,
                                                                 analysis::InstructionSet::avx512),
                                              ::testing::Values (1, 2, 5, 10, 11, 12, 18, 75, 100)),
                          [] (const auto& info)
                          {
                              return std::string (nameOf (std::get<0> (info.param))) + "_"
                                   + std::to_string (std::get<1> (info.param)) + "Bands";
                          });

class KernelPath : public ::testing::TestWithParam<analysis::InstructionSet>
{
};

// Decay into silence and back on every code path: the settling of tiny states included.
TEST_P (KernelPath, SilenceAndBackMatchTheStraightforwardArithmetic)
{
    const auto set = GetParam();
    const int bands = 18;
    KernelVariant variant (set);
    if (! variant.supported)
        GTEST_SKIP() << "this processor lacks " << nameOf (set);

    PassRig rig (bands, true);
    auto& [engine, oracle, signal] = rig;
    feed (oracle, signal, 4096);

    // Every pass is followed by 2048 zero pairs, so across later passes the windows fill with
    // silence and the states decay towards the tiny range.
    for (int pass = 0; pass < 12; ++pass)
    {
        expectSameAsOracle (runPass (engine, oracle), oracle.pass(), true);
        for (int i = 0; i < 2048; ++i)
            oracle.push (0.0f, 0.0f);
    }

    // Sound returns after the silence, checking the path out of settled states.
    feed (oracle, signal, 300);
    expectSameAsOracle (runPass (engine, oracle), oracle.pass(), true);
    expectSameBuckets (engine.buckets, oracle);
}

INSTANTIATE_TEST_SUITE_P (InstructionSets, KernelPath,
                          ::testing::Values (analysis::InstructionSet::baseline, analysis::InstructionSet::avx2,
                                             analysis::InstructionSet::avx512),
                          [] (const auto& info) { return std::string (nameOf (info.param)); });

TEST (AnalysisPassStates, CarryOverSoTheSameWindowsGiveNewResults)
{
    PassRig rig (18, true);
    auto& [engine, oracle, signal] = rig;
    feed (oracle, signal, 4096);

    // No new audio between the two passes: the windows are identical, so any difference comes only
    // from carried filter states.
    const auto first = runPass (engine, oracle);
    // Keeps the reference in step so its second pass starts from the same states as the engine's.
    oracle.pass();
    const auto second = runPass (engine, oracle);
    expectSameAsOracle (second, oracle.pass(), true);

    int changed = 0;
    for (size_t i = 0; i < first.size(); ++i)
        if (first[i].energy.left != second[i].energy.left || first[i].correlation != second[i].correlation)
            ++changed;

    EXPECT_GT (changed, 0);
}

TEST (AnalysisPassStates, SampleRateChangeZeroesStatesAndKeepsTheBands)
{
    PassRig rig (18, true);
    auto& [engine, oracle, signal] = rig;
    feed (oracle, signal, 4096);
    runPass (engine, oracle);

    // Band centres and dampings are recorded so the rate change can be shown to leave them
    // untouched.
    std::vector<double> centres, dampings;
    for (const auto& f : engine.bandpassBank.filters)
    {
        centres.push_back (f.frequency);
        dampings.push_back (f.k);
    }

    // The new rate is only stored; the next pass must pick it up, reset the states and keep the
    // bands.
    engine.bandpassBank.sampleRate.store (48000.0);
    const auto published = runPass (engine, oracle);

    // The same windows through zero states at the new rate.
    straightforward::Analysis fresh;
    fresh.bandCount = 18;
    fresh.sampleRate = 48000.0;
    fresh.leftWindow = oracle.leftWindow;
    fresh.rightWindow = oracle.rightWindow;
    expectSameAsOracle (published, fresh.pass(), true);

    const auto& filters = engine.bandpassBank.filters;
    ASSERT_EQ (filters.size(), 18u);
    for (size_t j = 0; j < filters.size(); ++j)
    {
        EXPECT_EQ (filters[j].sampleRate, 48000.0);
        EXPECT_EQ (filters[j].frequency, centres[j]);
        EXPECT_EQ (filters[j].k, dampings[j]);
    }
}

TEST (AnalysisPassStates, BandCountChangeRebuildsWithZeroStates)
{
    PassRig rig (75, true);
    auto& [engine, oracle, signal] = rig;
    feed (oracle, signal, 4096);
    ASSERT_EQ (runPass (engine, oracle).size(), 75u);

    // Going from 75 to 18 bands must rebuild the bank, and the fresh reference again has zero
    // states.
    setBandCount (engine, 18);
    const auto published = runPass (engine, oracle);

    straightforward::Analysis fresh;
    fresh.bandCount = 18;
    fresh.leftWindow = oracle.leftWindow;
    fresh.rightWindow = oracle.rightWindow;
    expectSameAsOracle (published, fresh.pass(), true);
    EXPECT_NEAR (engine.bandpassBank.filters.front().k, 2.59, 0.005);
}

TEST (AnalysisPassEdges, SilenceGivesZeroEnergiesAndZeroCorrelationWhilePlaying)
{
    // analyseWindows is called directly on all-zero windows, without a rig or reference.
    Processor engine;
    setBandCount (engine, 18);
    const std::vector<float> zeros (Processor::windowSize, 0.0f);

    for (bool playing : { true, false })
    {
        engine.isPlaying.store (playing);
        // The flag is cleared each round so the publish of this call is the one observed.
        engine.newDataReady.store (false);
        engine.analyseWindows (zeros.data(), zeros.data());

        const auto& published = engine.stereoInfoBack;
        ASSERT_EQ (published.size(), 18u);
        for (const auto& band : published)
        {
            EXPECT_EQ (band.energy.left, 0.0f);
            EXPECT_EQ (band.energy.right, 0.0f);
            // In silence the correlation comes out as 0 while playing and 1 while stopped.
            EXPECT_EQ (band.correlation, playing ? 0.0f : 1.0f);
        }
    }
}

TEST (AnalysisPassEdges, StoppedTransportPublishesExactlyOneWithRealEnergies)
{
    PassRig rig (75, false);
    auto& [engine, oracle, signal] = rig;
    feed (oracle, signal, 4096);

    expectSameAsOracle (runPass (engine, oracle), oracle.pass(), false);
}

TEST (AnalysisPassEdges, NoBandsPublishesAnEmptySetAndRaisesTheFlag)
{
    for (int count : { 0, -5 })
    {
        Processor engine;
        setBandCount (engine, count);
        // Three stale entries are planted first, so an empty result proves the publish cleared
        // them.
        engine.stereoInfoBack.assign (3, {});

        const std::vector<float> zeros (Processor::windowSize, 0.0f);
        engine.analyseWindows (zeros.data(), zeros.data());

        EXPECT_TRUE (engine.stereoInfoBack.empty()) << count;
        EXPECT_TRUE (engine.newDataReady.load()) << count;
        EXPECT_TRUE (engine.bandpassBank.filters.empty()) << count;
    }
}

TEST (AnalysisPassEdges, CountsFarAboveTheCapAnalyseTheCap)
{
    Processor engine;
    // A count of 100000 must be clamped to maxBandCount, which is what the reference is set to.
    setBandCount (engine, 100000);
    engine.isPlaying.store (true);

    straightforward::Analysis oracle;
    oracle.bandCount = Processor::maxBandCount;
    StereoSignal signal;
    feed (oracle, signal, 4096);

    expectSameAsOracle (runPass (engine, oracle), oracle.pass(), true);

    // A count that stays above the cap does not rebuild the bank at every pass.
    engine.bandpassBank.filters.front().s1[0] = 0.25;
    runPass (engine, oracle);
    EXPECT_EQ ((int) engine.bandpassBank.filters.size(), Processor::maxBandCount);
    EXPECT_NE (engine.bandpassBank.filters.front().s1[0], 0.0);
}

// Identical channels: the uncentred product mean over the centred deviations is a
// little above 1, and 1/0.7 times that in the eleven lowest bands; inverting one
// channel negates every output exactly, so the correlations are the exact negatives.
TEST (AnalysisPassEdges, IdenticalAndInvertedChannels)
{
    for (int bands : { 8, 75 })
    {
        Processor same, inverted;
        setBandCount (same, bands);
        setBandCount (inverted, bands);
        same.isPlaying.store (true);
        inverted.isPlaying.store (true);

        straightforward::Analysis sameWindows, invertedWindows;
        StereoSignal signal;

        std::vector<Processor::StereoInformation> a, b;
        // Three passes of 4096 pairs give the states a history before the final results are
        // checked.
        for (int pass = 0; pass < 3; ++pass)
        {
            for (int i = 0; i < 4096; ++i)
            {
                float l, r;
                signal.next (l, r);
                sameWindows.push (l, l);
                invertedWindows.push (l, -l);
            }

            a = runPass (same, sameWindows);
            b = runPass (inverted, invertedWindows);
        }

        ASSERT_EQ ((int) a.size(), bands);
        for (int i = 0; i < bands; ++i)
        {
            // Bands 0 to 10 expect 1/0.7, about 1.4286, and accept 1.4271 up to 1.5; higher bands
            // accept 0.999 up to 1.05.
            const double expected = i <= 10 ? 1.0 / 0.7 : 1.0;
            EXPECT_GE (a[(size_t) i].correlation, expected * 0.999) << bands << " bands, band " << i;
            EXPECT_LE (a[(size_t) i].correlation, expected * 1.05) << bands << " bands, band " << i;
            // Exact equality holds because negating one channel negates every filter output
            // exactly, so only the sign of the product changes.
            EXPECT_EQ (b[(size_t) i].correlation, -a[(size_t) i].correlation) << bands << " bands, band " << i;
            EXPECT_EQ (a[(size_t) i].energy.left, a[(size_t) i].energy.right);
            EXPECT_EQ (b[(size_t) i].energy.left, a[(size_t) i].energy.left);
        }
    }
}

// A NaN or an infinity in the audio would stay in the integrators for ever; the band
// starts afresh instead, so everything is finite again once the bad sample has left
// the window.
TEST (AnalysisPassEdges, NonFiniteInputRecoversWithinOneWindow)
{
    // Quiet NaN, positive infinity and negative infinity each run in a fresh rig.
    for (float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity() })
    {
        SCOPED_TRACE (bad);
        PassRig rig (18, true);
        auto& [engine, oracle, signal] = rig;
        feed (oracle, signal, 4096);
        expectSameAsOracle (runPass (engine, oracle), oracle.pass(), true);

        // One bad left sample, followed by 100 good pairs, so the bad sample is still inside the
        // window for the next pass.
        oracle.push (bad, 0.5f);
        feed (oracle, signal, 100);
        const auto poisoned = runPass (engine, oracle);
        expectSameAsOracle (poisoned, oracle.pass(), true);
        // The lowest band's left energy still sees the bad sample and must be non-finite, just
        // like the reference.
        EXPECT_FALSE (std::isfinite (poisoned.front().energy.left));

        // Even so, every filter state must already be finite again, so the poison does not carry
        // into later passes.
        for (const auto& f : engine.bandpassBank.filters)
            EXPECT_TRUE (std::isfinite (f.s1[0]) && std::isfinite (f.s2[0]) && std::isfinite (f.s1[1]) && std::isfinite (f.s2[1]));

        // 4096 further pairs push the bad sample out of the window, after which every published
        // value must be finite.
        feed (oracle, signal, 4096);
        const auto recovered = runPass (engine, oracle);
        expectSameAsOracle (recovered, oracle.pass(), true);

        for (const auto& band : recovered)
        {
            EXPECT_TRUE (std::isfinite (band.energy.left));
            EXPECT_TRUE (std::isfinite (band.energy.right));
            EXPECT_TRUE (std::isfinite (band.correlation));
        }
    }
}
} // namespace

namespace
{
// In silence the filter states sink towards the subnormal range and circle there for
// good; the engine sets tiny states to exact zeros instead. That must not change a bit
// of any published result, neither in the silence nor when sound comes back.
TEST (AnalysisPassSilence, TinyStatesChangeNoResult)
{
    // Starting values for both states of both channels, set identically in the engine and the
    // reference.
    struct Start
    {
        double s1Left, s2Left, s1Right, s2Right;
    };

    // The threshold is 0x1p-1000, as the settling test checks: the first two rows lie below it,
    // the third just above it, and the fourth mixes tiny states with a large one.
    const Start starts[] = {
        { 0x1p-1001, -0x1p-1003, 0x1.8p-1010, 0x1p-1001 }, // just below the threshold
        { 1e-310, -3e-315, 4.9e-324, -4.9e-324 },          // subnormal
        { 0x1p-999, 0x1p-999, -0x1p-999, 0x1p-999 },       // just above: left alone
        { 0x1p-1001, 0.25, 0.0, 0x1p-1001 },               // only one state tiny
    };

    for (const auto& start : starts)
    {
        SCOPED_TRACE (start.s1Left);
        Processor engine;
        setBandCount (engine, 18);
        engine.isPlaying.store (true);

        straightforward::Analysis oracle;
        oracle.bandCount = 18;
        // Both banks only exist after a first pass, so the states can be overwritten only after
        // this call.
        expectSameAsOracle (runPass (engine, oracle), oracle.pass(), true); // builds both banks

        for (size_t j = 0; j < oracle.filters.size(); ++j)
        {
            auto& o = oracle.filters[j];
            auto& e = engine.bandpassBank.filters[j];
            o.s1[0] = e.s1[0] = start.s1Left;
            o.s2[0] = e.s2[0] = start.s2Left;
            o.s1[1] = e.s1[1] = start.s1Right;
            o.s2[1] = e.s2[1] = start.s2Right;
        }

        StereoSignal signal;
        auto compare = [&]
        {
            expectSameAsOracle (runPass (engine, oracle), oracle.pass(), true);
            expectSameBuckets (engine.buckets, oracle);
        };

        // Two silent passes, then sound at the newest end, then silence in front of that sound,
        // then a full batch of sound.
        compare();                    // silence throughout
        compare();
        feed (oracle, signal, 3000);  // sound at the newest end, silence behind it
        compare();
        for (int i = 0; i < 3000; ++i) // silence in front of sound
            oracle.push (0.0f, 0.0f);
        compare();
        feed (oracle, signal, 4096);
        compare();
    }
}

TEST (AnalysisPassSilence, DecayAfterSoundMatchesAndSettles)
{
    PassRig rig (18, true);
    auto& [engine, oracle, signal] = rig;

    feed (oracle, signal, 4096);
    expectSameAsOracle (runPass (engine, oracle), oracle.pass(), true);

    for (int i = 0; i < 4096; ++i)
        oracle.push (0.0f, 0.0f);

    // Forty passes of silence give most bands time to sink below the threshold.
    for (int pass = 0; pass < 40; ++pass)
    {
        SCOPED_TRACE (pass);
        expectSameAsOracle (runPass (engine, oracle), oracle.pass(), true);
    }

    // Bands that have sunk below the threshold are settled to exact zeros here, while
    // the plain run still carries tiny values for some of them.
    int settledWhereThePlainRunIsNot = 0;
    for (size_t j = 0; j < oracle.filters.size(); ++j)
    {
        const auto& plain = oracle.filters[j];
        const auto& settled = engine.bandpassBank.filters[j];
        const double largest = std::max ({ std::abs (plain.s1[0]), std::abs (plain.s2[0]),
                                           std::abs (plain.s1[1]), std::abs (plain.s2[1]) });
        // A band whose largest plain-run state is under 0x1p-1000 must hold exact zeros in the
        // engine.
        if (largest < 0x1p-1000)
        {
            EXPECT_EQ (settled.s1[0], 0.0) << j;
            EXPECT_EQ (settled.s2[0], 0.0) << j;
            EXPECT_EQ (settled.s1[1], 0.0) << j;
            EXPECT_EQ (settled.s2[1], 0.0) << j;
            if (largest > 0.0)
                ++settledWhereThePlainRunIsNot;
        }
    }
    // At least one band must show the settling actually happening, with the plain run still
    // nonzero there.
    EXPECT_GT (settledWhereThePlainRunIsNot, 0);

    // After settling, sound comes back in batches of 500 and then 1500, and each pass must still
    // match.
    feed (oracle, signal, 500);
    for (int pass = 0; pass < 3; ++pass)
    {
        expectSameAsOracle (runPass (engine, oracle), oracle.pass(), true);
        expectSameBuckets (engine.buckets, oracle);
        feed (oracle, signal, 1500);
    }
}
} // namespace

namespace
{
// At low device rates some bands lie beyond the Nyquist frequency where the filter's g
// turns negative and the filter runs off to infinity; those bands stay silent, every
// other band is analysed as usual, and nothing published is ever non-finite.
TEST (AnalysisPassLowRates, BandsWhoseFilterWouldRunAwayStaySilent)
{
    // A rate of 0 is included: frequency over zero gives infinity, its tangent is NaN, and NaN > 0
    // is false, so every one of the 75 bands must be silent.
    for (double rate : { 8000.0, 16000.0, 22050.0, 32000.0, 0.0 })
    {
        SCOPED_TRACE (rate);
        Processor engine;
        setBandCount (engine, 75);
        engine.bandpassBank.sampleRate.store (rate);
        engine.isPlaying.store (true);

        straightforward::Analysis oracle;
        oracle.bandCount = 75;
        oracle.sampleRate = rate;
        StereoSignal signal;

        std::vector<Processor::StereoInformation> published;
        for (int pass = 0; pass < 4; ++pass)
        {
            feed (oracle, signal, 3000);
            published = runPass (engine, oracle);
            expectSameAsOracle (published, oracle.pass(), true);
        }

        int silent = 0;
        for (size_t j = 0; j < published.size(); ++j)
        {
            const auto& f = engine.bandpassBank.filters[j];
            // g is recomputed from each filter; a band centred at 5000 Hz at 8000 Hz gives an
            // argument of about 1.963, above pi/2, so its tangent is negative and the band counts
            // as silent.
            const double g = std::tan (f.frequency * 3.1415 / f.sampleRate);
            EXPECT_TRUE (std::isfinite (published[j].energy.left) && std::isfinite (published[j].energy.right)
                         && std::isfinite (published[j].correlation)) << j;

            if (! (g > 0.0))
            {
                ++silent;
                EXPECT_EQ (published[j].energy.left, 0.0f) << j;
                EXPECT_EQ (published[j].energy.right, 0.0f) << j;
                EXPECT_EQ (published[j].correlation, 0.0f) << j;
            }
            else if (rate > 0.0)
            {
                EXPECT_GT (published[j].energy.left, 0.0f) << j;
            }
        }

        // Every rate in the list has at least one band beyond reach, so none of the loops may end
        // with zero silent bands.
        EXPECT_GT (silent, 0);
        if (rate == 0.0)
        {
            EXPECT_EQ (silent, 75);
        }
    }
}
} // namespace
