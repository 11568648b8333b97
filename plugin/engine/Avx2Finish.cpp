// The AVX2 form of the line means and blends. First each column's line sums
// are gathered, wide and narrow weights in one multiply-add; then four
// columns at a time go through the means, blend and damping in doubles,
// where every intermediate value is an exact integer. Called only when the
// processor has AVX2 and FMA.
#include "RowKernels.h"

#if defined(__i386__) || defined(__x86_64__)

#include <immintrin.h>

#define AVX2_CODE __attribute__((target("avx2,fma")))

namespace {

constexpr double unit = 12288;  // the blends' fixed-point unit

// The two samples of line entry k around column x, added channel by channel.
AVX2_CODE __m128i pairSum(const int16_t* const* samples, int32_t k, int32_t x) {
    const __m128i plus = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(samples[2 * k] + 4 * x));
    const __m128i minus = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(samples[2 * k + 1] + 4 * x));
    return _mm_add_epi16(plus, minus);
}

// Wide sums in the low half, narrow sums in the high half: red, green, blue, 0.
AVX2_CODE __m256i lineSums(const SmoothingPlan& plan, const int16_t* const* samples, int32_t x, int d) {
    __m256i sums = _mm256_setzero_si256();
    const int32_t end = plan.lineStart[d + 1];
    const RingPairWeights* weights = plan.pairs.data() + plan.pairStart[d];
    for (int32_t k = plan.lineStart[d]; k < end; k += 2, ++weights) {
        const __m128i second = k + 1 < end ? pairSum(samples, k + 1, x) : _mm_setzero_si128();
        const __m128i both = _mm_unpacklo_epi16(pairSum(samples, k, x), second);
        const __m256i twice = _mm256_inserti128_si256(_mm256_castsi128_si256(both), both, 1);
        const __m256i both16 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights));
        sums = _mm256_add_epi32(sums, _mm256_madd_epi16(twice, both16));
    }
    return sums;
}

// floor(n / d) for an integer 0 <= n < 2^26 and the reciprocal of d <= 2^15:
// half a unit keeps the rounded product clear of the next integer.
AVX2_CODE __m256d quotient(__m256d n, __m256d reciprocal) {
    return _mm256_floor_pd(_mm256_mul_pd(_mm256_add_pd(n, _mm256_set1_pd(0.5)), reciprocal));
}

AVX2_CODE __m256d clampTo(__m256d v, double low, double high) {
    return _mm256_min_pd(_mm256_max_pd(v, _mm256_set1_pd(low)), _mm256_set1_pd(high));
}

// a * weight + b * (unit - weight), divided by the unit.
AVX2_CODE __m256d blend(__m256d a, __m256d b, __m256d weight) {
    const __m256d rest = _mm256_sub_pd(_mm256_set1_pd(unit), weight);
    const __m256d sum = _mm256_add_pd(_mm256_mul_pd(a, weight), _mm256_mul_pd(b, rest));
    return quotient(sum, _mm256_set1_pd(1 / unit));
}

AVX2_CODE __m256d squaredDistance(const __m256d a[3], const __m256d b[3]) {
    __m256d sum = _mm256_setzero_pd();
    for (int c = 0; c < 3; ++c) {
        const __m256d d = _mm256_sub_pd(a[c], b[c]);
        sum = _mm256_add_pd(sum, _mm256_mul_pd(d, d));
    }
    return sum;
}

// Four rows of four doubles turned into four columns.
AVX2_CODE void transpose(__m256d v[4]) {
    const __m256d low01 = _mm256_unpacklo_pd(v[0], v[1]);
    const __m256d high01 = _mm256_unpackhi_pd(v[0], v[1]);
    const __m256d low23 = _mm256_unpacklo_pd(v[2], v[3]);
    const __m256d high23 = _mm256_unpackhi_pd(v[2], v[3]);
    v[0] = _mm256_permute2f128_pd(low01, low23, 0x20);
    v[1] = _mm256_permute2f128_pd(high01, high23, 0x20);
    v[2] = _mm256_permute2f128_pd(low01, low23, 0x31);
    v[3] = _mm256_permute2f128_pd(high01, high23, 0x31);
}

// Red, green and blue of four pixels, each given as four 32-bit lanes, as doubles by channel.
AVX2_CODE void byChannel(const __m128i pixels[4], __m256d channels[3]) {
    __m256d v[4];
    for (int p = 0; p < 4; ++p)
        v[p] = _mm256_cvtepi32_pd(pixels[p]);
    transpose(v);
    for (int c = 0; c < 3; ++c)
        channels[c] = v[c];
}

struct Columns4 {
    __m256d wide[3];
    __m256d narrow[3];
    __m256d centre[3];
};

// Steps 7 to 11 of the operator for four columns at once.
AVX2_CODE void finishFour(const Columns4& in, __m256d wideReciprocal, __m256d narrowReciprocal, __m256d out[3]) {
    __m256d a[3];
    __m256d b[3];
    for (int c = 0; c < 3; ++c) {
        a[c] = quotient(in.wide[c], wideReciprocal);
        b[c] = quotient(in.narrow[c], narrowReciprocal);
    }
    const __m256d alpha = clampTo(_mm256_sub_pd(_mm256_set1_pd(unit), squaredDistance(a, b)), 0, unit);
    __m256d r[3];
    for (int c = 0; c < 3; ++c)
        r[c] = blend(a[c], b[c], alpha);
    const __m256d centreSum = _mm256_add_pd(_mm256_add_pd(in.centre[0], in.centre[1]), in.centre[2]);
    const __m256d resultSum = _mm256_add_pd(_mm256_add_pd(r[0], r[1]), r[2]);
    const __m256d brighter = _mm256_cmp_pd(centreSum, resultSum, _CMP_LT_OQ);
    const __m256d distance = quotient(squaredDistance(in.centre, r), _mm256_set1_pd(1.0 / 20));
    const __m256d damped = clampTo(_mm256_sub_pd(_mm256_set1_pd(unit), distance), 4096, unit);
    // a brighter result is taken whole: a full unit gives R itself
    const __m256d gamma = _mm256_blendv_pd(damped, _mm256_set1_pd(unit), brighter);
    for (int c = 0; c < 3; ++c)
        out[c] = blend(r[c], in.centre[c], gamma);
}

// Four pixels of three channels, each channel in the lanes of its own vector,
// written pixel after pixel as 12 values of 16 bits.
AVX2_CODE void storeFour(const __m256d out[3], int16_t* target) {
    // values lie in 0 ... 4080: packing to 16 bits keeps them
    const __m128i redGreen = _mm_packs_epi32(_mm256_cvttpd_epi32(out[0]), _mm256_cvttpd_epi32(out[1]));
    const __m128i blue = _mm_packs_epi32(_mm256_cvttpd_epi32(out[2]), _mm256_cvttpd_epi32(out[2]));
    // byte pairs picked for r0 g0 b0 r1 g1 b1 r2 g2, then b2 r3 g3 b3; -1 picks a zero
    const __m128i firstRedGreen = _mm_setr_epi8(0, 1, 8, 9, -1, -1, 2, 3, 10, 11, -1, -1, 4, 5, 12, 13);
    const __m128i firstBlue = _mm_setr_epi8(-1, -1, -1, -1, 0, 1, -1, -1, -1, -1, 2, 3, -1, -1, -1, -1);
    const __m128i lastRedGreen = _mm_setr_epi8(-1, -1, 6, 7, 14, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i lastBlue = _mm_setr_epi8(4, 5, -1, -1, -1, -1, 6, 7, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i first = _mm_or_si128(_mm_shuffle_epi8(redGreen, firstRedGreen), _mm_shuffle_epi8(blue, firstBlue));
    const __m128i last = _mm_or_si128(_mm_shuffle_epi8(redGreen, lastRedGreen), _mm_shuffle_epi8(blue, lastBlue));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(target), first);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(target + 8), last);
}

}  // namespace

AVX2_CODE void avx2FinishColumns(const SmoothingPlan& plan, const RowWindow& window, int32_t x0, int32_t count,
                                 const int32_t* best, int16_t* target) {
    // where each line entry's two samples lie in this row's window, at column 0
    const int16_t* samples[2 * kernelCapacity];
    for (size_t k = 0; k < plan.lines.size(); ++k) {
        const LineSample& s = plan.lines[k];
        samples[2 * k] = window.pixels(s.dy) + 4 * s.dx;
        samples[2 * k + 1] = window.pixels(-s.dy) - 4 * s.dx;
    }
    alignas(32) int32_t sums[chunkColumns + 4][8];
    for (int32_t i = 0; i < count; ++i)
        _mm256_store_si256(reinterpret_cast<__m256i*>(sums[i]), lineSums(plan, samples, x0 + i, best[i]));
    // the last group's spare lanes compute from zeros and are never stored
    for (int32_t i = count; i % 4 != 0; ++i)
        _mm256_store_si256(reinterpret_cast<__m256i*>(sums[i]), _mm256_setzero_si256());
    const int16_t* centre = window.pixels(0) + 4 * x0;
    for (int32_t i = 0; i < count; i += 4) {
        Columns4 in;
        __m128i wide[4];
        __m128i narrow[4];
        __m128i centres[4];
        for (int p = 0; p < 4; ++p) {
            const __m256i both = _mm256_load_si256(reinterpret_cast<const __m256i*>(sums[i + p]));
            wide[p] = _mm256_castsi256_si128(both);
            narrow[p] = _mm256_extracti128_si256(both, 1);
            centres[p] = _mm_cvtepi16_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(centre + 4 * (i + p))));
        }
        byChannel(wide, in.wide);
        byChannel(narrow, in.narrow);
        byChannel(centres, in.centre);
        // lanes past the last column repeat its direction and are never stored
        int d[4];
        for (int p = 0; p < 4; ++p)
            d[p] = best[i + p < count ? i + p : count - 1];
        const __m256d wideReciprocal = _mm256_set_pd(plan.wideReciprocal[d[3]], plan.wideReciprocal[d[2]],
                                                     plan.wideReciprocal[d[1]], plan.wideReciprocal[d[0]]);
        const __m256d narrowReciprocal = _mm256_set_pd(plan.narrowReciprocal[d[3]], plan.narrowReciprocal[d[2]],
                                                       plan.narrowReciprocal[d[1]], plan.narrowReciprocal[d[0]]);
        __m256d out[3];
        finishFour(in, wideReciprocal, narrowReciprocal, out);
        if (i + 4 <= count) {
            storeFour(out, target + 3 * i);
            continue;
        }
        alignas(16) int32_t channel[3][4];
        for (int c = 0; c < 3; ++c)
            _mm_store_si128(reinterpret_cast<__m128i*>(channel[c]), _mm256_cvttpd_epi32(out[c]));
        for (int p = 0; p < 4 && i + p < count; ++p)
            for (int c = 0; c < 3; ++c)
                target[3 * (i + p) + c] = static_cast<int16_t>(channel[c][p]);
    }
}

#endif
