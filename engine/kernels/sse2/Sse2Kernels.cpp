// The row kernels in SSE2: four columns of pair errors per step, two columns
// of direction errors per vector.
#include "engine/kernels/RowKernels.h"

#if defined(__i386__) || defined(__x86_64__)

#include <emmintrin.h>

#include "engine/kernels/LineFinish.h"
#include "engine/kernels/sse2/Sse2Form.h"

SSE2_FORM_BEGIN

__m128i loadPixels(const int16_t* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// Squared distances of four pixels from four centres; blue's zero neighbour adds nothing.
__m128i distances(const int16_t* redGreen, const int16_t* blue, __m128i centreRedGreen, __m128i centreBlue) {
    const __m128i rg = _mm_sub_epi16(loadPixels(redGreen), centreRedGreen);
    const __m128i b = _mm_sub_epi16(loadPixels(blue), centreBlue);
    return _mm_add_epi32(_mm_madd_epi16(rg, rg), _mm_madd_epi16(b, b));
}

// Two pair errors of a chunk row as doubles. Pair errors stay below 2^27 and
// term weights below 2^13, so no direction's sum of at most 63 terms reaches
// 2^53: every sum is exact, under any rounding mode, and the x87 unit (whose
// precision a host may have lowered) takes no part.
__m128d loadAsDoubles(const int32_t* at) {
    return _mm_cvtepi32_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(at)));
}

void pairErrors(const SmoothingPlan& plan, const RowSamples& samples, int32_t x0, int32_t count, int32_t* errors) {
    const int16_t* centreRedGreen = samples.centreRedGreen + 2 * x0;
    const int16_t* centreBlue = samples.centreBlue + 2 * x0;
    for (size_t k = 0; k < plan.offsets.size(); ++k) {
        const PairAddresses& pair = samples.pairs[k];
        int32_t* out = errors + k * chunkColumns;
        for (int32_t i = 0; i < count; i += 4) {
            const int32_t at = 2 * (x0 + i);
            const __m128i centreRg = loadPixels(centreRedGreen + 2 * i);
            const __m128i centreB = loadPixels(centreBlue + 2 * i);
            const __m128i sum =
                _mm_add_epi32(distances(pair.plusRedGreen + at, pair.plusBlue + at, centreRg, centreB),
                              distances(pair.minusRedGreen + at, pair.minusBlue + at, centreRg, centreB));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), sum);
        }
    }
}

// Keeps the lanes where `error` is strictly lower, so ties stay with the earlier direction.
void keepLower(__m128d error, __m128d direction, __m128d& lowest, __m128d& chosen) {
    const __m128d lower = _mm_cmplt_pd(error, lowest);
    lowest = _mm_or_pd(_mm_and_pd(lower, error), _mm_andnot_pd(lower, lowest));
    chosen = _mm_or_pd(_mm_and_pd(lower, direction), _mm_andnot_pd(lower, chosen));
}

void bestDirections(const SmoothingPlan& plan, const int32_t* errors, int32_t count, int32_t* best) {
    for (int32_t i = 0; i < count; i += 4) {
        __m128d lowest[2] = {};
        __m128d chosen[2] = {_mm_setzero_pd(), _mm_setzero_pd()};
        for (int d = 0; d < kernelDirections; ++d) {
            // two independent sums hide the latency of the additions
            __m128d sum[2] = {_mm_setzero_pd(), _mm_setzero_pd()};
            for (int32_t t = plan.termStart[d]; t < plan.termStart[d + 1]; ++t) {
                const __m128d weight = _mm_set1_pd(plan.terms[t].weight);
                const int32_t* column = errors + plan.terms[t].offset * chunkColumns + i;
                sum[0] = _mm_add_pd(sum[0], _mm_mul_pd(weight, loadAsDoubles(column)));
                sum[1] = _mm_add_pd(sum[1], _mm_mul_pd(weight, loadAsDoubles(column + 2)));
            }
            const __m128d direction = _mm_set1_pd(d);
            for (int h = 0; h < 2; ++h) {
                if (d == 0)
                    lowest[h] = sum[h];
                else
                    keepLower(sum[h], direction, lowest[h], chosen[h]);
            }
        }
        _mm_storel_epi64(reinterpret_cast<__m128i*>(best + i), _mm_cvttpd_epi32(chosen[0]));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(best + i + 2), _mm_cvttpd_epi32(chosen[1]));
    }
}

// The two samples of line entry k around column x, added channel by channel.
__m128i pairSum(const RowSamples& samples, int32_t x, int32_t k) {
    const LineAddresses& line = samples.lines[k];
    const __m128i plus = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(line.plus + 4 * x));
    const __m128i minus = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(line.minus + 4 * x));
    return _mm_add_epi16(plus, minus);
}

// The samples of two rings, interleaved channel by channel, ready for a
// multiply-add with the two rings' weights.
__m128i ringPair(const RowSamples& samples, int32_t x, int32_t k, bool single) {
    return _mm_unpacklo_epi16(pairSum(samples, x, k), single ? _mm_setzero_si128() : pairSum(samples, x, k + 1));
}

void finishColumns(const SmoothingPlan& plan, const RowSamples& samples, int32_t x0, int32_t count, const int32_t* best,
                   int16_t* target) {
    for (int32_t i = 0; i < count; ++i) {
        const int32_t x = x0 + i;
        const int d = best[i];
        __m128i wide = _mm_setzero_si128();
        __m128i narrow = _mm_setzero_si128();
        const int32_t lineEnd = plan.lineStart[d + 1];
        const RingPairWeights* weights = plan.pairs.data() + plan.pairStart[d];
        for (int32_t k = plan.lineStart[d]; k < lineEnd; k += 2, ++weights) {
            const __m128i both = ringPair(samples, x, k, k + 1 == lineEnd);
            const __m128i wideWeights = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights->wide));
            const __m128i narrowWeights = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights->narrow));
            wide = _mm_add_epi32(wide, _mm_madd_epi16(both, wideWeights));
            narrow = _mm_add_epi32(narrow, _mm_madd_epi16(both, narrowWeights));
        }
        int32_t wideSum[4];
        int32_t narrowSum[4];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(wideSum), wide);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(narrowSum), narrow);
        finishPixel(plan, d, wideSum, narrowSum, samples.centrePixels + 4 * x, target + workChannels * i);
    }
}

constexpr RowKernels kernels = {pairErrors, bestDirections, finishColumns, spreadPixelsPlainly};

SSE2_FORM_END

const RowKernels sse2RowKernels = sse2Form::kernels;

#endif
