#pragma once

#include "processor/CacheLineAllocator.h"

#include <cstddef>
#include <vector>

/** The inner loop of an analysis pass, laid out for speed.

    All bands are stepped together, one window position at a time, several bands to a
    SIMD register, while each band keeps exactly the order of operations of the plain
    per-sample filter step; the energy, product and compensated sums are taken as the
    outputs are produced. The widest suitable instruction set is chosen at run time,
    so one binary runs on any x86-64. */
namespace analysis
{
/** Bands are kept in groups of this many, every per-band quantity of a group side by
    side, so that one pointer reaches all of them. */
constexpr int laneGroup = 8;

/** Number of window positions the kernel produces before transposing them into the buckets. */
constexpr int blockLength = 32;

struct BankState
{
    enum DoubleField
    {
        gField,
        gPlusKField,
        denominatorField,
        kField,
        settleField, // states below this are set to exact zeros; 0 where that would not be exact
        s1LeftField,
        s2LeftField,
        s1RightField,
        s2RightField,
        numDoubleFields
    };

    // Each left field is directly followed by its right field, so that both channels'
    // sums of a group can be taken in one wide register.
    enum FloatField
    {
        squaresLeftField,
        squaresRightField,
        kahanSumLeftField,
        kahanSumRightField,
        kahanSumCompLeftField,
        kahanSumCompRightField,
        kahanSquaresLeftField,
        kahanSquaresRightField,
        kahanSquaresCompLeftField,
        kahanSquaresCompRightField,
        productsField,
        unusedField, // keeps a group a whole number of cache lines
        numFloatFields
    };

    int numBands = 0;
    int numGroups = 0;
    AlignedVector<double> doubles; // numGroups x numDoubleFields x laneGroup
    AlignedVector<float> floats;   // numGroups x numFloatFields x laneGroup

    // Outputs of a block of window positions for all bands, transposed into the buckets afterwards.
    AlignedVector<float> blockLeft, blockRight; // blockLength x (numGroups * laneGroup)

    double& at (DoubleField field, int band)
    {
        return doubles[index (band, (int) field, numDoubleFields)];
    }

    float& at (FloatField field, int band)
    {
        return floats[index (band, (int) field, numFloatFields)];
    }

    /** Sizes everything for `bands` bands; padding bands stay at rest (zero input, zero states). */
    void resize (int bands);
    void clearSums();

    /** Sets band j's coefficients from its filter record's fields. */
    void setCoefficients (int band, double frequency, double sampleRate, double k);

private:
    static std::size_t index (int band, int field, int fields)
    {
        return ((std::size_t) (band / laneGroup) * (std::size_t) fields + (std::size_t) field) * laneGroup + (std::size_t) (band % laneGroup);
    }
};

/** Whether a band whose filter has g = tan (frequency * 3.1415 / sampleRate) can be run.
    A band beyond the Nyquist frequency of a low device rate can get a negative g (and
    a rate of zero gives no number at all); its filter is then unstable and its outputs
    run off to infinity within one window. Such a band is kept silent instead: its
    outputs are zero. */
bool isAudible (double g);

/** The code paths of the kernel; all of them round exactly alike. */
enum class InstructionSet
{
    baseline, // any x86-64
    avx2,
    avx512
};

/** The instruction set the kernel runs with: the widest the processor offers, unless
    useInstructionSet chose another. */
InstructionSet activeInstructionSet();

/** Makes the kernel run with `set` from the next pass on, if the processor offers it;
    returns whether it does. For tests and benchmarks, which check every code path. */
bool useInstructionSet (InstructionSet set);

/** Runs every band's filter over `length` positions of both windows. outLeft[j] and
    outRight[j] receive band j's outputs; the sums in `state` accumulate over the run. */
void filterWindows (BankState& state, const float* left, const float* right, int length,
                    float* const* outLeft, float* const* outRight);

/** The gain that widens the correlation of the lowest bands. */
constexpr float lowBandWeight = 0.7f;
constexpr int lowBandCount = 11;

/** Correlation of one band from its sums, exactly as the per-bucket computation does it. */
float correlationFromSums (int band, float productSum, float count,
                           float sumLeft, float squaresLeft, float sumRight, float squaresRight);
} // namespace analysis
