#pragma once

#include <gtest/gtest.h>

#include "common/StraightforwardAnalysis.h"
#include "processor/PluginProcessor.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace engine_test
{
/** A reproducible stereo test signal: a few partials plus noise, the two channels
    related but not equal, so that every band sees energy and a correlation of its own. */
class StereoSignal
{
public:
    explicit StereoSignal (uint32_t seed = 12345u) : state (seed) {}

    void next (float& left, float& right)
    {
        const double t = (double) index++ / 44100.0;
        const double twoPi = 6.283185307179586;
        const double tones = 0.3 * std::sin (twoPi * 55.0 * t) + 0.2 * std::sin (twoPi * 440.0 * t)
                           + 0.1 * std::sin (twoPi * 3520.0 * t);
        const float noiseA = noise(), noiseB = noise();
        left = (float) (tones + 0.2 * noiseA);
        right = (float) (0.8 * tones + 0.1 * noiseA + 0.15 * noiseB);
    }

private:
    float noise()
    {
        state = state * 1664525u + 1013904223u;
        return (float) ((double) (state >> 8) / 8388608.0 - 1.0);
    }

    uint32_t state;
    long long index = 0;
};

inline uint32_t bitsOf (float f)
{
    uint32_t u;
    std::memcpy (&u, &f, sizeof u);
    return u;
}

/** Bit-identical, or both NaN (a NaN's payload may legitimately depend on operand order). */
inline bool sameFloat (float a, float b)
{
    return (std::isnan (a) && std::isnan (b)) || bitsOf (a) == bitsOf (b);
}

/** The same value: equal, or both NaN. A zero's sign is not part of a filter output's value. */
inline bool sameValue (float a, float b)
{
    return (std::isnan (a) && std::isnan (b)) || a == b;
}

/** Feeds `count` pairs of `signal` to the oracle's windows. */
inline void feed (straightforward::Analysis& oracle, StereoSignal& signal, int count)
{
    for (int i = 0; i < count; ++i)
    {
        float l, r;
        signal.next (l, r);
        oracle.push (l, r);
    }
}

/** Runs one engine pass over exactly the oracle's current windows and returns the published set. */
inline std::vector<Processor::StereoInformation> runPass (Processor& engine, const straightforward::Analysis& windows)
{
    const std::vector<float> left (windows.leftWindow.begin(), windows.leftWindow.end());
    const std::vector<float> right (windows.rightWindow.begin(), windows.rightWindow.end());
    engine.newDataReady.store (false);
    engine.analyseWindows (left.data(), right.data());
    return engine.stereoInfoBack;
}

/** Every band of a published set against the oracle, bit for bit. */
inline void expectSameAsOracle (const std::vector<Processor::StereoInformation>& published,
                                const std::vector<straightforward::BandResult>& expected,
                                bool playing)
{
    ASSERT_EQ (published.size(), expected.size());

    for (size_t i = 0; i < expected.size(); ++i)
    {
        const float wantCorrelation = playing ? expected[i].correlation : 1.0f;
        EXPECT_TRUE (sameFloat (published[i].energy.left, expected[i].energyLeft))
            << "band " << i << ": " << published[i].energy.left << " vs " << expected[i].energyLeft;
        EXPECT_TRUE (sameFloat (published[i].energy.right, expected[i].energyRight))
            << "band " << i << ": " << published[i].energy.right << " vs " << expected[i].energyRight;
        EXPECT_TRUE (sameFloat (published[i].correlation, wantCorrelation))
            << "band " << i << ": " << published[i].correlation << " vs " << wantCorrelation;
    }
}

/** The engine's per-band filter outputs of the last pass against the oracle's. In silence
    the engine settles tiny states to zero, so a zero output may differ in sign only. */
inline void expectSameBuckets (const BucketContainer& buckets, const straightforward::Analysis& oracle)
{
    ASSERT_EQ (buckets.left.size(), oracle.bucketsLeft.size());
    ASSERT_EQ (buckets.right.size(), oracle.bucketsRight.size());

    for (size_t j = 0; j < oracle.bucketsLeft.size(); ++j)
    {
        ASSERT_EQ (buckets.left[j].values.size(), oracle.bucketsLeft[j].size());
        ASSERT_EQ (buckets.right[j].values.size(), oracle.bucketsRight[j].size());

        for (size_t t = 0; t < oracle.bucketsLeft[j].size(); ++t)
        {
            ASSERT_TRUE (sameValue (buckets.left[j].values[t], oracle.bucketsLeft[j][t])) << "band " << j << " t " << t;
            ASSERT_TRUE (sameValue (buckets.right[j].values[t], oracle.bucketsRight[j][t])) << "band " << j << " t " << t;
        }
    }
}

/** A play head whose answer the test sets: no position at all, or a position that is
    playing or stopped. Safe to change while the audio thread asks it. */
class TestPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! hasPosition.load())
            return {};

        PositionInfo info;
        info.setIsPlaying (playing.load());
        return info;
    }

    std::atomic<bool> hasPosition { true };
    std::atomic<bool> playing { false };
};

/** A two-channel block of the test signal. */
inline juce::AudioBuffer<float> makeBlock (StereoSignal& signal, int numSamples, int numChannels = 2)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        float l, r;
        signal.next (l, r);
        buffer.setSample (0, i, l);
        if (numChannels > 1)
            buffer.setSample (1, i, r);
        for (int c = 2; c < numChannels; ++c)
            buffer.setSample (c, i, 0.125f * (float) c);
    }

    return buffer;
}

inline void setBandCount (Processor& engine, int count)
{
    engine.numBuckets.store (count);
    engine.bandpassBank.bandCount.store (count);
}
/** An engine and the reference side by side, with the same band count and transport,
    and the signal both are fed. */
struct PassRig
{
    PassRig (int bands, bool playing)
    {
        setBandCount (engine, bands);
        engine.isPlaying.store (playing);
        oracle.bandCount = bands;
    }

    Processor engine;
    straightforward::Analysis oracle;
    StereoSignal signal;
};
} // namespace engine_test
