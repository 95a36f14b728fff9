#include "processor/AnalysisKernel.h"

#include <cmath>

namespace analysis
{
void BankState::resize (int bands)
{
    numBands = bands;
    const auto n = (size_t) bands;

    for (auto* v : { &g, &gPlusK, &denominator, &k, &s1Left, &s2Left, &s1Right, &s2Right })
        v->assign (n, 0.0);

    for (auto* v : { &squaresLeft, &squaresRight, &products,
                     &kahanSumLeft, &kahanSumCompLeft, &kahanSquaresLeft, &kahanSquaresCompLeft,
                     &kahanSumRight, &kahanSumCompRight, &kahanSquaresRight, &kahanSquaresCompRight })
        v->assign (n, 0.0f);

    blockLeft.assign (n * (size_t) blockLength, 0.0f);
    blockRight.assign (n * (size_t) blockLength, 0.0f);
}

void BankState::clearSums()
{
    for (auto* v : { &squaresLeft, &squaresRight, &products,
                     &kahanSumLeft, &kahanSumCompLeft, &kahanSquaresLeft, &kahanSquaresCompLeft,
                     &kahanSumRight, &kahanSumCompRight, &kahanSquaresRight, &kahanSquaresCompRight })
        std::fill (v->begin(), v->end(), 0.0f);
}

namespace
{
// One window position for every band. Each line mirrors the plain filter step and the
// plain sums term for term; only the loop order differs, which changes no rounding.
// The loop over bands carries no dependence, so it vectorises.
#if defined(__GNUC__) && ! defined(__clang__)
__attribute__ ((target_clones ("avx2", "default")))
#endif
void stepBlock (BankState& st, const float* left, const float* right, int count)
{
    const int bands = st.numBands;
    const double* __restrict g = st.g.data();
    const double* __restrict gk = st.gPlusK.data();
    const double* __restrict den = st.denominator.data();
    const double* __restrict kk = st.k.data();
    double* __restrict s1L = st.s1Left.data();
    double* __restrict s2L = st.s2Left.data();
    double* __restrict s1R = st.s1Right.data();
    double* __restrict s2R = st.s2Right.data();
    float* __restrict sqL = st.squaresLeft.data();
    float* __restrict sqR = st.squaresRight.data();
    float* __restrict pr = st.products.data();
    float* __restrict ksL = st.kahanSumLeft.data();
    float* __restrict kcL = st.kahanSumCompLeft.data();
    float* __restrict kqL = st.kahanSquaresLeft.data();
    float* __restrict kqcL = st.kahanSquaresCompLeft.data();
    float* __restrict ksR = st.kahanSumRight.data();
    float* __restrict kcR = st.kahanSumCompRight.data();
    float* __restrict kqR = st.kahanSquaresRight.data();
    float* __restrict kqcR = st.kahanSquaresCompRight.data();

    for (int t = 0; t < count; ++t)
    {
        const double xL = (double) left[t];
        const double xR = (double) right[t];
        float* __restrict outL = st.blockLeft.data() + (size_t) t * (size_t) bands;
        float* __restrict outR = st.blockRight.data() + (size_t) t * (size_t) bands;

        for (int j = 0; j < bands; ++j)
        {
            const double gj = g[j];

            const double hpL = ((xL - gk[j] * s1L[j]) - s2L[j]) / den[j];
            const double vL = gj * hpL;
            const double bpL = s1L[j] + vL;
            s1L[j] = vL + bpL;
            s2L[j] = (s2L[j] + gj * bpL) + gj * bpL;
            const float yL = (float) (kk[j] * bpL);

            const double hpR = ((xR - gk[j] * s1R[j]) - s2R[j]) / den[j];
            const double vR = gj * hpR;
            const double bpR = s1R[j] + vR;
            s1R[j] = vR + bpR;
            s2R[j] = (s2R[j] + gj * bpR) + gj * bpR;
            const float yR = (float) (kk[j] * bpR);

            outL[j] = yL;
            outR[j] = yR;

            const float squareL = yL * yL;
            const float squareR = yR * yR;
            sqL[j] = sqL[j] + squareL;
            sqR[j] = sqR[j] + squareR;
            pr[j] = pr[j] + yL * yR;

            float y = yL - kcL[j];
            float sum = ksL[j] + y;
            kcL[j] = (sum - ksL[j]) - y;
            ksL[j] = sum;

            y = squareL - kqcL[j];
            sum = kqL[j] + y;
            kqcL[j] = (sum - kqL[j]) - y;
            kqL[j] = sum;

            y = yR - kcR[j];
            sum = ksR[j] + y;
            kcR[j] = (sum - ksR[j]) - y;
            ksR[j] = sum;

            y = squareR - kqcR[j];
            sum = kqR[j] + y;
            kqcR[j] = (sum - kqR[j]) - y;
            kqR[j] = sum;
        }
    }
}
} // namespace

void filterWindows (BankState& st, const float* left, const float* right, int length,
                    float* const* outLeft, float* const* outRight)
{
    const int bands = st.numBands;

    for (int start = 0; start < length; start += blockLength)
    {
        const int count = std::min (blockLength, length - start);
        stepBlock (st, left + start, right + start, count);

        for (int j = 0; j < bands; ++j)
        {
            float* dstL = outLeft[j] + start;
            float* dstR = outRight[j] + start;
            const float* srcL = st.blockLeft.data() + j;
            const float* srcR = st.blockRight.data() + j;

            for (int t = 0; t < count; ++t)
            {
                dstL[t] = srcL[(size_t) t * (size_t) bands];
                dstR[t] = srcR[(size_t) t * (size_t) bands];
            }
        }
    }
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
