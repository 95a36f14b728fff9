#pragma once

// The analysis arithmetic written the plain way: one filter step at a time with its
// own tangent, output arrays grown by appending and then copied, windows as
// double-ended queues, and the energy and correlation sums spelt out. It shares no
// code with the engine, so that tests can hold the engine's results against it bit
// for bit and the benchmark can show what the engine's layout gains.

#include <cmath>
#include <deque>
#include <vector>

namespace straightforward
{
constexpr int windowLength = 4096;

/** One band's two-lane state-variable filter (lane 0 left, lane 1 right). */
struct Filter
{
    double sampleRate = 44100.0;
    double frequency = 0.0;
    double k = 0.0;
    double s1[2] = { 0.0, 0.0 };
    double s2[2] = { 0.0, 0.0 };

    /** One step of both lanes at one window position, with its own tangent. */
    void step (float inLeft, float inRight, float& outLeft, float& outRight)
    {
        const double g = std::tan (frequency * 3.1415 / sampleRate);

        // At or above the Nyquist frequency g is not positive and the filter would run
        // off to infinity: such a band stays silent.
        if (! (g > 0.0 && std::isfinite (g)))
        {
            outLeft = outRight = 0.0f;
            return;
        }

        const double x[2] = { (double) inLeft, (double) inRight };
        float out[2];

        for (int lane = 0; lane < 2; ++lane)
        {
            const double hp = ((x[lane] - (g + k) * s1[lane]) - s2[lane]) / (g * g + (k * g + 1.0));
            const double v = g * hp;
            const double bp = s1[lane] + v;
            s1[lane] = v + bp;
            s2[lane] = (s2[lane] + g * bp) + g * bp;
            out[lane] = (float) (k * bp);
        }

        outLeft = out[0];
        outRight = out[1];
    }

    bool hasFiniteStates() const
    {
        return std::isfinite (s1[0]) && std::isfinite (s1[1]) && std::isfinite (s2[0]) && std::isfinite (s2[1]);
    }
};

/** N logarithmic slices of 20 Hz to 20 kHz, every band with the lowest slice's centre/width ratio as k. */
inline std::vector<Filter> buildBank (int bandCount, double sampleRate)
{
    std::vector<Filter> bank;
    if (bandCount <= 0)
        return bank;

    const double L = 1.3010299956639813;
    const double n = (double) bandCount;
    const double a = std::pow (10.0, (1.0 / (2.0 * n)) * 3.0 + L);
    const double b = std::pow (10.0, (2.0 / (2.0 * n)) * 3.0 + L);
    const double k = a / (b - 20.0);

    for (int j = 0; j < bandCount; ++j)
    {
        Filter f;
        f.sampleRate = sampleRate;
        f.frequency = std::pow (10.0, ((2.0 * j + 1.0) / (2.0 * n)) * 3.0 + L);
        f.k = k;
        bank.push_back (f);
    }

    return bank;
}

struct BandResult
{
    float energyLeft = 0.0f;
    float energyRight = 0.0f;
    float correlation = 0.0f; // as computed, before any substitution for a stopped transport
};

inline float meanSquare (const std::vector<float>& values)
{
    float sum = 0.0f;
    for (size_t i = 0; i < values.size(); ++i)
        sum = sum + values[i] * values[i];
    return sum / (float) values.size();
}

/** Variance from Kahan-compensated sums of x and of x * x. */
inline float compensatedVariance (const std::vector<float>& values)
{
    float sum = 0.0f, sumComp = 0.0f;
    float squares = 0.0f, squaresComp = 0.0f;

    for (size_t i = 0; i < values.size(); ++i)
    {
        const float x = values[i];

        float y = x - sumComp;
        float t = sum + y;
        sumComp = (t - sum) - y;
        sum = t;

        y = x * x - squaresComp;
        t = squares + y;
        squaresComp = (t - squares) - y;
        squares = t;
    }

    const float n = (float) values.size();
    return (squares - (sum * sum) / n) / n;
}

inline float correlation (int band, const std::vector<float>& left, const std::vector<float>& right)
{
    float productSum = 0.0f;
    for (size_t t = 0; t < left.size(); ++t)
        productSum = productSum + left[t] * right[t];

    const double productMean = (double) productSum / (double) (float) left.size();
    const float varianceLeft = compensatedVariance (left);
    const float varianceRight = compensatedVariance (right);
    const float weight = band <= 10 ? 0.7f : 1.0f;
    const double d = (double) std::sqrt (varianceRight) * (double) std::sqrt (varianceLeft) * (double) weight;

    if (d == 0.0)
        return (float) productMean;

    return (float) (productMean / d);
}

/** The whole analysis thread's state: windows, filters, and the outputs of the last pass. */
class Analysis
{
public:
    Analysis() : leftWindow (windowLength, 0.0f), rightWindow (windowLength, 0.0f) {}

    /** One drained pair: the newest sample goes to the front, the oldest drops off. */
    void push (float left, float right)
    {
        leftWindow.push_front (left);
        leftWindow.pop_back();
        rightWindow.push_front (right);
        rightWindow.pop_back();
    }

    /** One pass over the current windows; returns one result per band. */
    std::vector<BandResult> pass()
    {
        bucketsLeft.clear();
        bucketsRight.clear();

        if (! filters.empty() && filters.front().sampleRate != sampleRate)
        {
            for (auto& f : filters)
            {
                f.s1[0] = f.s1[1] = 0.0;
                f.s2[0] = f.s2[1] = 0.0;
                f.sampleRate = sampleRate;
            }
        }

        if ((int) filters.size() != bandCount)
            filters = buildBank (bandCount, sampleRate);

        for (auto& f : filters)
        {
            std::vector<float> outLeft, outRight;

            for (size_t t = 0; t < leftWindow.size(); ++t)
            {
                float l, r;
                f.step (leftWindow[t], rightWindow[t], l, r);
                outLeft.push_back (l);
                outRight.push_back (r);
            }

            bucketsLeft.push_back (outLeft);
            bucketsRight.push_back (outRight);
        }

        std::vector<BandResult> results;

        for (size_t i = 0; i < bucketsLeft.size(); ++i)
        {
            BandResult r;
            r.energyLeft = meanSquare (bucketsLeft[i]);
            r.energyRight = meanSquare (bucketsRight[i]);
            r.correlation = correlation ((int) i, bucketsLeft[i], bucketsRight[i]);
            results.push_back (r);
        }

        // A band whose integrators were poisoned by a NaN or an infinity starts afresh.
        for (auto& f : filters)
            if (! f.hasFiniteStates())
                f.s1[0] = f.s1[1] = f.s2[0] = f.s2[1] = 0.0;

        return results;
    }

    double sampleRate = 44100.0;
    int bandCount = 0;
    std::vector<Filter> filters;
    std::deque<float> leftWindow, rightWindow;
    std::vector<std::vector<float>> bucketsLeft, bucketsRight;
};
} // namespace straightforward
