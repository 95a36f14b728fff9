#pragma once

#include <vector>

/** The inner loop of an analysis pass, laid out for speed.

    All bands are stepped together, one window position at a time, so that the
    compiler can run several bands in one SIMD register while each band keeps exactly
    the order of operations of the plain per-sample filter step. The energy, product
    and compensated sums are taken as the outputs are produced. */
namespace analysis
{
struct BankState
{
    int numBands = 0;

    // Per-band coefficients, derived once per pass from the filter records.
    std::vector<double> g, gPlusK, denominator, k;

    // Per-band filter states, copied in before and back out after a pass.
    std::vector<double> s1Left, s2Left, s1Right, s2Right;

    // Per-band running sums in single precision.
    std::vector<float> squaresLeft, squaresRight, products;
    std::vector<float> kahanSumLeft, kahanSumCompLeft, kahanSquaresLeft, kahanSquaresCompLeft;
    std::vector<float> kahanSumRight, kahanSumCompRight, kahanSquaresRight, kahanSquaresCompRight;

    // Outputs of a block of window positions for all bands, transposed into the buckets afterwards.
    std::vector<float> blockLeft, blockRight;

    void resize (int bands);
    void clearSums();
};

/** Number of window positions the kernel produces before transposing them into the buckets. */
constexpr int blockLength = 32;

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
