#include "processor/AnalysisKernel.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace analysis
{
/*  Why a band's states may be set to exact zeros once they are tiny
    --------------------------------------------------------------
    In silence a decaying filter never reaches zero: its states sink into the
    subnormal range and circle there for good, and subnormal arithmetic costs the
    processor a microcode assist per instruction, which makes every pass in silence
    after any sound some thirty times slower. Setting the states to zero avoids that
    and changes no result:

    - While the input stays zero, states below 2^-1000 (or any fixed multiple of them
      that a stable filter can reach) give outputs k * bp far below the smallest
      float, so every output rounds to zero exactly as it does from zero states.
    - The first non-zero input x is a float, |x| >= 2^-149, and with g and k between
      2^-60 and 2^60 every term the step adds the states to (x, g * hp, g * bp) is at
      least 2^-390; a state below 2^-1000 is far under half an ulp of each, so each sum
      rounds to the same value as with zero states, and from that step on the two
      runs are identical. A NaN or an infinity propagates the same way in both.

    Only bands whose filter is stable (g and k positive, in that range) are settled;
    the threshold is kept per band, zero meaning never. Outputs in silence may differ
    from the plain run only in the sign of a zero, which no sum can see. */
constexpr double settleThreshold = 0x1p-1000;
constexpr double coefficientLow = 0x1p-60;
constexpr double coefficientHigh = 0x1p60;

bool isAudible (double g)
{
    return g > 0.0 && std::isfinite (g);
}

void BankState::resize (int bands)
{
    numBands = bands;
    numGroups = (bands + laneGroup - 1) / laneGroup;

    doubles.assign ((size_t) numGroups * numDoubleFields * laneGroup, 0.0);
    floats.assign ((size_t) numGroups * numFloatFields * laneGroup, 0.0f);

    // Padding bands (up to a whole group) get a unit denominator and are otherwise zero;
    // they run along with the others and nothing ever reads what they compute.
    for (int j = 0; j < numGroups * laneGroup; ++j)
        at (denominatorField, j) = 1.0;

    const auto blockSize = (size_t) numGroups * laneGroup * blockLength;
    blockLeft.assign (blockSize, 0.0f);
    blockRight.assign (blockSize, 0.0f);
}

void BankState::clearSums()
{
    std::fill (floats.begin(), floats.end(), 0.0f);
}

void BankState::setCoefficients (int band, double frequency, double sampleRate, double damping)
{
    const double g = std::tan (frequency * 3.1415 / sampleRate);

    if (! isAudible (g))
    {
        // Zero coefficients and a unit denominator: the states stand still and every
        // output is exactly zero.
        at (gField, band) = 0.0;
        at (gPlusKField, band) = 0.0;
        at (denominatorField, band) = 1.0;
        at (kField, band) = 0.0;
        at (settleField, band) = 0.0;
        return;
    }

    at (gField, band) = g;
    at (gPlusKField, band) = g + damping;
    at (denominatorField, band) = g * g + (damping * g + 1.0);
    at (kField, band) = damping;

    const bool stable = g >= coefficientLow && g <= coefficientHigh
                     && damping >= coefficientLow && damping <= coefficientHigh;
    at (settleField, band) = stable ? settleThreshold : 0.0;
}

namespace
{
// The vector helpers below are always inlined into one function per instruction set,
// so how a vector argument would be passed between separately compiled functions
// never matters here.
#pragma GCC diagnostic ignored "-Wpsabi"

// Four bands of doubles to a register, a whole group of floats to a register.
typedef double Double4 __attribute__ ((vector_size (32)));
typedef long long Mask4 __attribute__ ((vector_size (32)));
typedef float Float4 __attribute__ ((vector_size (16)));
typedef float Float8 __attribute__ ((vector_size (32)));

template <typename V, typename T>
inline __attribute__ ((always_inline)) V load (const T* p)
{
    V v;
    std::memcpy (&v, p, sizeof v);
    return v;
}

template <typename V, typename T>
inline __attribute__ ((always_inline)) void store (T* p, const V& v)
{
    std::memcpy (p, &v, sizeof v);
}

inline __attribute__ ((always_inline)) Double4 splat (double value)
{
    return Double4 { value, value, value, value };
}

/** One Kahan step: sum += value, with the running compensation. */
inline __attribute__ ((always_inline)) void kahanAdd (float* sumPtr, float* compPtr, const Float8& value)
{
    const Float8 sum = load<Float8> (sumPtr);
    const Float8 y = value - load<Float8> (compPtr);
    const Float8 t = sum + y;
    store (compPtr, (t - sum) - y);
    store (sumPtr, t);
}

/** The running sums of one channel's outputs; `f` points at the group's left fields,
    or one group width further on at the right ones. */
inline __attribute__ ((always_inline)) void addSums (float* f, const Float8& y)
{
    using B = BankState;
    constexpr int G = laneGroup;

    const Float8 square = y * y;
    store (f + B::squaresLeftField * G, load<Float8> (f + B::squaresLeftField * G) + square);
    kahanAdd (f + B::kahanSumLeftField * G, f + B::kahanSumCompLeftField * G, y);
    kahanAdd (f + B::kahanSquaresLeftField * G, f + B::kahanSquaresCompLeftField * G, square);
}

/** Sets a state pair to zero where both are below the band's threshold. */
inline __attribute__ ((always_inline)) void settle (double* s1Ptr, double* s2Ptr, const Double4& limit)
{
    const Double4 s1 = load<Double4> (s1Ptr);
    const Double4 s2 = load<Double4> (s2Ptr);
    const Mask4 tiny = (s1 < limit) & (s1 > -limit) & (s2 < limit) & (s2 > -limit);
    store (s1Ptr, (Double4) ((Mask4) s1 & ~tiny));
    store (s2Ptr, (Double4) ((Mask4) s2 & ~tiny));
}

/** One filter step of four bands of one channel; returns the outputs k * bp as floats.
    `d` points at the group's doubles, offset to the first of the four bands. */
inline __attribute__ ((always_inline)) Float4 filterStep (const Double4& x, double* d, int s1Field, int s2Field)
{
    using B = BankState;
    constexpr int G = laneGroup;

    const Double4 g = load<Double4> (d + B::gField * G);
    const Double4 gk = load<Double4> (d + B::gPlusKField * G);
    const Double4 den = load<Double4> (d + B::denominatorField * G);
    const Double4 k = load<Double4> (d + B::kField * G);
    double* const s1Ptr = d + s1Field * G;
    double* const s2Ptr = d + s2Field * G;

    const Double4 s1 = load<Double4> (s1Ptr);
    const Double4 s2 = load<Double4> (s2Ptr);
    const Double4 hp = ((x - gk * s1) - s2) / den;
    const Double4 v = g * hp;
    const Double4 bp = s1 + v;
    store (s1Ptr, v + bp);
    store (s2Ptr, (s2 + g * bp) + g * bp);
    return __builtin_convertvector (k * bp, Float4);
}

/** One group's eight outputs of one channel, as two steps of four bands. */
inline __attribute__ ((always_inline)) Float8 filterGroup (const Double4& x, double* d, int s1Field, int s2Field)
{
    const Float4 low = filterStep (x, d, s1Field, s2Field);
    const Float4 high = filterStep (x, d + 4, s1Field, s2Field);
    return __builtin_shufflevector (low, high, 0, 1, 2, 3, 4, 5, 6, 7);
}

/** `count` window positions for every band. Each expression is the plain filter step
    and the plain sums term for term; only the loop order differs, which changes no
    rounding. The outputs go to the position-major block; the lines of the buckets
    they are copied to afterwards are fetched meanwhile. */
inline __attribute__ ((always_inline)) void stepBands (BankState& st, const float* left, const float* right, int count,
                                                     float* const* destLeft, float* const* destRight, int destStart)
{
    using B = BankState;
    constexpr int G = laneGroup;
    constexpr int DF = B::numDoubleFields * G;
    constexpr int FF = B::numFloatFields * G;

    const int groups = st.numGroups;
    const auto stride = (size_t) groups * G;
    double* const doubles = st.doubles.data();
    float* const floats = st.floats.data();
    float* const blockL = st.blockLeft.data();
    float* const blockR = st.blockRight.data();

    // Two cache lines (32 outputs) per band and channel per block.
    const int prefetchLines = 4 * st.numBands;
    const int prefetchPerStep = (prefetchLines + count - 1) / count;

    for (int t = 0; t < count; ++t)
    {
        const Double4 xL = splat ((double) left[t]);
        const Double4 xR = splat ((double) right[t]);
        float* const outL = blockL + (size_t) t * stride;
        float* const outR = blockR + (size_t) t * stride;

        // The buckets are too large to stay in the nearer caches between passes; ask for
        // the lines this block's outputs go to while the filters run, a few per position,
        // so that the copy after the block does not wait for them.
        const int end = std::min (prefetchLines, (t + 1) * prefetchPerStep);
        for (int i = t * prefetchPerStep; i < end; ++i)
        {
            float* const* dest = (i & 1) != 0 ? destRight : destLeft;
            __builtin_prefetch (dest[i >> 2] + destStart + 16 * ((i >> 1) & 1), 1, 3);
        }

        for (int group = 0; group < groups; ++group)
        {
            double* const d = doubles + group * DF;
            float* const f = floats + group * FF;
            const Float8 yL = filterGroup (xL, d, B::s1LeftField, B::s2LeftField);
            const Float8 yR = filterGroup (xR, d, B::s1RightField, B::s2RightField);

            store (outL + group * G, yL);
            store (outR + group * G, yR);
            store (f + B::productsField * G, load<Float8> (f + B::productsField * G) + yL * yR);

            addSums (f, yL);
            addSums (f + G, yR);
        }
    }

    for (int group = 0; group < groups; ++group)
    {
        for (int h = 0; h < G; h += 4)
        {
            double* const d = doubles + group * DF + h;
            const Double4 limit = load<Double4> (d + B::settleField * G);
            settle (d + B::s1LeftField * G, d + B::s2LeftField * G, limit);
            settle (d + B::s1RightField * G, d + B::s2RightField * G, limit);
        }
    }
}

/** Copies band j's outputs of one block from the position-major block into its bucket,
    eight bands by eight positions at a time through a register transpose. */
inline __attribute__ ((always_inline)) void transposeInto (const float* block, size_t stride, int bands, int count,
                                                         float* const* out, int start)
{
    const int wholeRows = count - count % 8;

    for (int j = 0; j < bands; j += 8)
    {
        const int columns = std::min (8, bands - j);

        for (int t = 0; t < wholeRows; t += 8)
        {
            Float8 r[8];
            for (int i = 0; i < 8; ++i)
                r[i] = load<Float8> (block + (size_t) (t + i) * stride + (size_t) j);

            const Float8 a0 = __builtin_shufflevector (r[0], r[1], 0, 8, 1, 9, 4, 12, 5, 13);
            const Float8 a1 = __builtin_shufflevector (r[0], r[1], 2, 10, 3, 11, 6, 14, 7, 15);
            const Float8 a2 = __builtin_shufflevector (r[2], r[3], 0, 8, 1, 9, 4, 12, 5, 13);
            const Float8 a3 = __builtin_shufflevector (r[2], r[3], 2, 10, 3, 11, 6, 14, 7, 15);
            const Float8 a4 = __builtin_shufflevector (r[4], r[5], 0, 8, 1, 9, 4, 12, 5, 13);
            const Float8 a5 = __builtin_shufflevector (r[4], r[5], 2, 10, 3, 11, 6, 14, 7, 15);
            const Float8 a6 = __builtin_shufflevector (r[6], r[7], 0, 8, 1, 9, 4, 12, 5, 13);
            const Float8 a7 = __builtin_shufflevector (r[6], r[7], 2, 10, 3, 11, 6, 14, 7, 15);

            const Float8 b0 = __builtin_shufflevector (a0, a2, 0, 1, 8, 9, 4, 5, 12, 13);
            const Float8 b1 = __builtin_shufflevector (a0, a2, 2, 3, 10, 11, 6, 7, 14, 15);
            const Float8 b2 = __builtin_shufflevector (a1, a3, 0, 1, 8, 9, 4, 5, 12, 13);
            const Float8 b3 = __builtin_shufflevector (a1, a3, 2, 3, 10, 11, 6, 7, 14, 15);
            const Float8 b4 = __builtin_shufflevector (a4, a6, 0, 1, 8, 9, 4, 5, 12, 13);
            const Float8 b5 = __builtin_shufflevector (a4, a6, 2, 3, 10, 11, 6, 7, 14, 15);
            const Float8 b6 = __builtin_shufflevector (a5, a7, 0, 1, 8, 9, 4, 5, 12, 13);
            const Float8 b7 = __builtin_shufflevector (a5, a7, 2, 3, 10, 11, 6, 7, 14, 15);

            const Float8 c[8] = {
                __builtin_shufflevector (b0, b4, 0, 1, 2, 3, 8, 9, 10, 11),
                __builtin_shufflevector (b1, b5, 0, 1, 2, 3, 8, 9, 10, 11),
                __builtin_shufflevector (b2, b6, 0, 1, 2, 3, 8, 9, 10, 11),
                __builtin_shufflevector (b3, b7, 0, 1, 2, 3, 8, 9, 10, 11),
                __builtin_shufflevector (b0, b4, 4, 5, 6, 7, 12, 13, 14, 15),
                __builtin_shufflevector (b1, b5, 4, 5, 6, 7, 12, 13, 14, 15),
                __builtin_shufflevector (b2, b6, 4, 5, 6, 7, 12, 13, 14, 15),
                __builtin_shufflevector (b3, b7, 4, 5, 6, 7, 12, 13, 14, 15),
            };

            if (columns == 8)
            {
                for (int i = 0; i < 8; ++i)
                    store (out[j + i] + start + t, c[i]);
            }
            else
            {
                for (int i = 0; i < columns; ++i)
                    store (out[j + i] + start + t, c[i]);
            }
        }

        for (int t = wholeRows; t < count; ++t)
            for (int i = 0; i < columns; ++i)
                out[j + i][start + t] = block[(size_t) t * stride + (size_t) (j + i)];
    }
}

inline __attribute__ ((always_inline)) void runBands (BankState& st, const float* left, const float* right, int length,
                                                    float* const* outLeft, float* const* outRight)
{
    const auto stride = (size_t) st.numGroups * laneGroup;

    for (int start = 0; start < length; start += blockLength)
    {
        const int count = std::min (blockLength, length - start);
        stepBands (st, left + start, right + start, count, outLeft, outRight, start);
        transposeInto (st.blockLeft.data(), stride, st.numBands, count, outLeft, start);
        transposeInto (st.blockRight.data(), stride, st.numBands, count, outRight, start);
    }
}

using RunFunction = void (*) (BankState&, const float*, const float*, int, float* const*, float* const*);

// The same code three times over: with AVX-512's larger register file (in four-lane
// registers still: on the processors measured the divider gets through four-lane
// divisions faster per lane than eight-lane ones), with AVX2, and for any x86-64.
// Every variant rounds exactly alike; only the speed differs.
__attribute__ ((target ("avx512f,avx512vl"))) void runAvx512 (BankState& st, const float* left, const float* right, int length,
                                                              float* const* outLeft, float* const* outRight)
{
    runBands (st, left, right, length, outLeft, outRight);
}

__attribute__ ((target ("avx2"))) void runAvx2 (BankState& st, const float* left, const float* right, int length,
                                                float* const* outLeft, float* const* outRight)
{
    runBands (st, left, right, length, outLeft, outRight);
}

void runBaseline (BankState& st, const float* left, const float* right, int length,
                  float* const* outLeft, float* const* outRight)
{
    runBands (st, left, right, length, outLeft, outRight);
}

bool isSupported (InstructionSet set)
{
    __builtin_cpu_init();

    switch (set)
    {
        case InstructionSet::avx512: return __builtin_cpu_supports ("avx512f") && __builtin_cpu_supports ("avx512vl");
        case InstructionSet::avx2:   return __builtin_cpu_supports ("avx2");
        case InstructionSet::baseline: return true;
    }

    return false;
}

RunFunction runFunctionFor (InstructionSet set)
{
    switch (set)
    {
        case InstructionSet::avx512: return runAvx512;
        case InstructionSet::avx2:   return runAvx2;
        case InstructionSet::baseline: return runBaseline;
    }

    return runBaseline;
}

InstructionSet widestSupported()
{
    for (auto set : { InstructionSet::avx512, InstructionSet::avx2 })
        if (isSupported (set))
            return set;

    return InstructionSet::baseline;
}

std::atomic<InstructionSet>& chosenSet()
{
    static std::atomic<InstructionSet> chosen { widestSupported() };
    return chosen;
}
} // namespace

InstructionSet activeInstructionSet()
{
    return chosenSet().load();
}

bool useInstructionSet (InstructionSet set)
{
    if (! isSupported (set))
        return false;

    chosenSet().store (set);
    return true;
}

void filterWindows (BankState& st, const float* left, const float* right, int length,
                    float* const* outLeft, float* const* outRight)
{
    runFunctionFor (chosenSet().load()) (st, left, right, length, outLeft, outRight);
}

float correlationFromSums (int band, float productSum, float count,
                           float sumLeft, float squaresLeft, float sumRight, float squaresRight)
{
    const double productMean = (double) productSum / (double) count;
    const float varianceLeft = (squaresLeft - (sumLeft * sumLeft) / count) / count;
    const float varianceRight = (squaresRight - (sumRight * sumRight) / count) / count;
    const float weight = band < lowBandCount ? lowBandWeight : 1.0f;
    const double divisor = (double) std::sqrt (varianceRight) * (double) std::sqrt (varianceLeft) * (double) weight;

    if (divisor == 0.0)
        return (float) productMean;

    return (float) (productMean / divisor);
}
} // namespace analysis
