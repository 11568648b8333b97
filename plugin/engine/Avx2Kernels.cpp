// The row kernels in AVX2: eight columns of pair errors per step, four columns
// of direction errors per vector. Called only when the processor has AVX2 and FMA.
#include "RowKernels.h"

#if defined(__i386__) || defined(__x86_64__)

#include <immintrin.h>

// Only these functions use the instructions: nothing shared with other files is
// compiled for a processor that may not have them.
#define AVX2_CODE __attribute__((target("avx2,fma")))

namespace {

AVX2_CODE __m256i loadPixels(const int16_t* at) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

// Squared distances of eight pixels from eight centres; blue's zero neighbour adds nothing.
AVX2_CODE __m256i distances(const int16_t* redGreen, const int16_t* blue, __m256i centreRedGreen, __m256i centreBlue) {
    const __m256i rg = _mm256_sub_epi16(loadPixels(redGreen), centreRedGreen);
    const __m256i b = _mm256_sub_epi16(loadPixels(blue), centreBlue);
    return _mm256_add_epi32(_mm256_madd_epi16(rg, rg), _mm256_madd_epi16(b, b));
}

AVX2_CODE void storeAsDoubles(double* out, __m256i values) {
    _mm256_storeu_pd(out, _mm256_cvtepi32_pd(_mm256_castsi256_si128(values)));
    _mm256_storeu_pd(out + 4, _mm256_cvtepi32_pd(_mm256_extracti128_si256(values, 1)));
}

AVX2_CODE void pairErrors(const SmoothingPlan& plan, const RowWindow& window, int32_t x0, int32_t count,
                          double* errors) {
    const int16_t* centreRedGreen = window.redGreen(0) + 2 * x0;
    const int16_t* centreBlue = window.blue(0) + 2 * x0;
    for (size_t k = 0; k < plan.offsets.size(); ++k) {
        const SampleOffset o = plan.offsets[k];
        const int16_t* plusRedGreen = window.redGreen(o.dy) + 2 * (x0 + o.dx);
        const int16_t* plusBlue = window.blue(o.dy) + 2 * (x0 + o.dx);
        const int16_t* minusRedGreen = window.redGreen(-o.dy) + 2 * (x0 - o.dx);
        const int16_t* minusBlue = window.blue(-o.dy) + 2 * (x0 - o.dx);
        double* out = errors + k * chunkColumns;
        for (int32_t i = 0; i < count; i += 8) {
            const int32_t at = 2 * i;
            const __m256i centreRg = loadPixels(centreRedGreen + at);
            const __m256i centreB = loadPixels(centreBlue + at);
            const __m256i sum = _mm256_add_epi32(distances(plusRedGreen + at, plusBlue + at, centreRg, centreB),
                                                 distances(minusRedGreen + at, minusBlue + at, centreRg, centreB));
            storeAsDoubles(out + i, sum);
        }
    }
}

AVX2_CODE void bestDirections(const SmoothingPlan& plan, const double* errors, int32_t count, int32_t* best) {
    for (int32_t i = 0; i < count; i += 8) {
        __m256d lowest[2] = {};
        __m256d chosen[2] = {_mm256_setzero_pd(), _mm256_setzero_pd()};
        for (int d = 0; d < kernelDirections; ++d) {
            // two independent sums hide the latency of the additions
            __m256d sum[2] = {_mm256_setzero_pd(), _mm256_setzero_pd()};
            for (int32_t t = plan.termStart[d]; t < plan.termStart[d + 1]; ++t) {
                const __m256d weight = _mm256_set1_pd(plan.terms[t].weight);
                const double* column = errors + plan.terms[t].offset * chunkColumns + i;
                // every product and sum is an integer below 2^53: fused or not, exact
                sum[0] = _mm256_fmadd_pd(weight, _mm256_loadu_pd(column), sum[0]);
                sum[1] = _mm256_fmadd_pd(weight, _mm256_loadu_pd(column + 4), sum[1]);
            }
            const __m256d direction = _mm256_set1_pd(d);
            for (int h = 0; h < 2; ++h) {
                if (d == 0) {
                    lowest[h] = sum[h];
                    continue;
                }
                // only a strictly lower error moves the choice: ties stay with the earlier direction
                const __m256d lower = _mm256_cmp_pd(sum[h], lowest[h], _CMP_LT_OQ);
                lowest[h] = _mm256_blendv_pd(lowest[h], sum[h], lower);
                chosen[h] = _mm256_blendv_pd(chosen[h], direction, lower);
            }
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(best + i), _mm256_cvttpd_epi32(chosen[0]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(best + i + 4), _mm256_cvttpd_epi32(chosen[1]));
    }
}

}  // namespace

const RowKernels avx2RowKernels = {pairErrors, bestDirections, avx2FinishColumns};

#endif
