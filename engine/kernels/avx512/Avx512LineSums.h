// The line sums of the AVX-512 form, gathered in registers sixteen columns at
// a time for plans whose directions all weigh their lines alike: four columns
// a vector, one 128-bit lane each, then turned into a vector a channel
// without passing through memory. Included inside the AVX-512 form's region.
// Portable: no Windows header.
#pragma once

#include <immintrin.h>

#include <cstdint>

#include "engine/kernels/RowKernels.h"

namespace {
namespace avx512LineSums {

// Sixteen columns' line sums, each twice the weighted mean's numerator, for
// lines of Lines entries; the ring weights stay in registers.
template <int Lines>
class LineGather {
public:
    explicit LineGather(const SmoothingPlan& plan) {
        for (int p = 0; p < ringPairs; ++p) {
            wide_[p] = _mm512_broadcast_i32x4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(plan.pairs[p].wide)));
            narrow_[p] =
                _mm512_broadcast_i32x4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(plan.pairs[p].narrow)));
        }
    }

    // Columns x to x + 15 (their best directions from best[0] on): red,
    // green and blue of the wide and the narrow sums, a vector each.
    void sums(const LineAddresses* lines, int32_t x, const int32_t* best, __m512i wide[3], __m512i narrow[3]) const {
        __m512i wideFours[4];
        __m512i narrowFours[4];
        for (int g = 0; g < 4; ++g)
            fourColumns(lines, x + 4 * g, best + 4 * g, wideFours[g], narrowFours[g]);
        channels(wideFours, wide);
        channels(narrowFours, narrow);
    }

private:
    static constexpr int ringPairs = (Lines + 1) / 2;

    // A pixel in the low half (a lambda would not be compiled for the form).
    static __m128i at(const int16_t* pixels) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels)); }

    // Line entry k's two samples added, red, green, blue and 0, for four
    // columns from x on, a column a 128-bit lane (its low half).
    static __m512i entrySums(const LineAddresses* const line[4], int k, int32_t x) {
        __m512i plus = _mm512_castsi128_si512(at(line[0][k].plus + 4 * x));
        __m512i minus = _mm512_castsi128_si512(at(line[0][k].minus + 4 * x));
        plus = _mm512_inserti32x4(plus, at(line[1][k].plus + 4 * (x + 1)), 1);
        minus = _mm512_inserti32x4(minus, at(line[1][k].minus + 4 * (x + 1)), 1);
        plus = _mm512_inserti32x4(plus, at(line[2][k].plus + 4 * (x + 2)), 2);
        minus = _mm512_inserti32x4(minus, at(line[2][k].minus + 4 * (x + 2)), 2);
        plus = _mm512_inserti32x4(plus, at(line[3][k].plus + 4 * (x + 3)), 3);
        minus = _mm512_inserti32x4(minus, at(line[3][k].minus + 4 * (x + 3)), 3);
        return _mm512_add_epi16(plus, minus);
    }

    // Wide and narrow sums of four columns, each lane red, green, blue, 0.
    void fourColumns(const LineAddresses* lines, int32_t x, const int32_t* best, __m512i& wide, __m512i& narrow) const {
        const LineAddresses* const line[4] = {lines + best[0] * Lines, lines + best[1] * Lines, lines + best[2] * Lines,
                                              lines + best[3] * Lines};
        wide = _mm512_setzero_si512();
        narrow = _mm512_setzero_si512();
        for (int p = 0; p < ringPairs; ++p) {
            // two rings' values side by side: one multiply-add weighs and adds them
            const __m512i second = 2 * p + 1 < Lines ? entrySums(line, 2 * p + 1, x) : _mm512_setzero_si512();
            const __m512i both = _mm512_unpacklo_epi16(entrySums(line, 2 * p, x), second);
            wide = _mm512_dpwssd_epi32(wide, both, wide_[p]);
            narrow = _mm512_dpwssd_epi32(narrow, both, narrow_[p]);
        }
    }

    // Four vectors of four columns' red, green, blue and 0 as sixteen
    // columns a channel.
    static void channels(const __m512i fours[4], __m512i channel[3]) {
        // red of eight columns, then green; and blue of eight columns twice
        const __m512i redGreen = _mm512_setr_epi32(0, 4, 8, 12, 16, 20, 24, 28, 1, 5, 9, 13, 17, 21, 25, 29);
        const __m512i blue = _mm512_setr_epi32(2, 6, 10, 14, 18, 22, 26, 30, 2, 6, 10, 14, 18, 22, 26, 30);
        const __m512i firstRedGreen = _mm512_permutex2var_epi32(fours[0], redGreen, fours[1]);
        const __m512i lastRedGreen = _mm512_permutex2var_epi32(fours[2], redGreen, fours[3]);
        const __m512i firstBlue = _mm512_permutex2var_epi32(fours[0], blue, fours[1]);
        const __m512i lastBlue = _mm512_permutex2var_epi32(fours[2], blue, fours[3]);
        const __m512i lowHalves = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 23);
        const __m512i highHalves = _mm512_setr_epi32(8, 9, 10, 11, 12, 13, 14, 15, 24, 25, 26, 27, 28, 29, 30, 31);
        channel[0] = _mm512_permutex2var_epi32(firstRedGreen, lowHalves, lastRedGreen);
        channel[1] = _mm512_permutex2var_epi32(firstRedGreen, highHalves, lastRedGreen);
        channel[2] = _mm512_shuffle_i64x2(firstBlue, lastBlue, 0x44);
    }

    __m512i wide_[ringPairs];
    __m512i narrow_[ringPairs];
};

}  // namespace avx512LineSums
}  // namespace
