// The line sums of a chunk's columns for both wide forms, gathered in AVX2:
// each column's samples along its best line, wide and narrow weights in one
// multiply-add, two columns a vector. Included inside the region of a form
// with AVX2 (or more).
// Portable: no Windows header.
#pragma once

#include <immintrin.h>

#include <cstdint>

#include "engine/pipeline/RowSamples.h"
#include "engine/layout/SmoothingPlan.h"

namespace {
namespace avx2LineSums {

// The two samples of line entry k around column x, added channel by channel.
__m128i pairSum(const LineAddresses* lines, int32_t k, int32_t x) {
    const __m128i plus = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(lines[k].plus + 4 * x));
    const __m128i minus = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(lines[k].minus + 4 * x));
    return _mm_add_epi16(plus, minus);
}

// Wide sums in the low half, narrow sums in the high half: red, green, blue, 0.
__m256i lineSums(const SmoothingPlan& plan, const LineAddresses* lines, int32_t x, int d) {
    __m256i sums = _mm256_setzero_si256();
    const int32_t end = plan.lineStart[d + 1];
    const RingPairWeights* weights = plan.pairs.data() + plan.pairStart[d];
    for (int32_t k = plan.lineStart[d]; k < end; k += 2, ++weights) {
        const __m128i second = k + 1 < end ? pairSum(lines, k + 1, x) : _mm_setzero_si128();
        const __m128i both = _mm_unpacklo_epi16(pairSum(lines, k, x), second);
        const __m256i twice = _mm256_inserti128_si256(_mm256_castsi128_si256(both), both, 1);
        const __m256i both16 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights));
        sums = _mm256_add_epi32(sums, _mm256_madd_epi16(twice, both16));
    }
    return sums;
}

// Two columns' pixels at line entry k, added plus to minus: column a's in the
// low half, b's in the high half, each in the low four lanes of its half.
__m256i pairSums(const LineAddresses* a, const LineAddresses* b, int32_t k, int32_t xa) {
    const int32_t xb = xa + 1;
    const __m256i plus = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(b[k].plus + 4 * xb),
                                             reinterpret_cast<const __m128i*>(a[k].plus + 4 * xa));
    const __m256i minus = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(b[k].minus + 4 * xb),
                                              reinterpret_cast<const __m128i*>(a[k].minus + 4 * xa));
    return _mm256_add_epi16(plus, minus);
}

// The line sums of every column of a chunk, for plans whose directions all
// have Lines lines with the same ring weights: the weights stay in registers,
// the rings are unrolled, and two columns share each vector. An odd count
// gets a spare column's sums, which the caller clears.
template <int Lines>
void uniformLineSums(const SmoothingPlan& plan, const LineAddresses* lines, int32_t x0, int32_t count,
                     const int32_t* best, int32_t (*sums)[8]) {
    constexpr int pairs = (Lines + 1) / 2;
    __m256i wideWeights[pairs];
    __m256i narrowWeights[pairs];
    for (int p = 0; p < pairs; ++p) {
        wideWeights[p] =
            _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(plan.pairs[p].wide)));
        narrowWeights[p] =
            _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(plan.pairs[p].narrow)));
    }
    for (int32_t i = 0; i < count; i += 2) {
        const LineAddresses* a = lines + best[i] * Lines;
        const LineAddresses* b = lines + best[i + 1] * Lines;
        const int32_t x = x0 + i;
        __m256i wide = _mm256_setzero_si256();
        __m256i narrow = _mm256_setzero_si256();
        for (int p = 0; p < pairs; ++p) {
            const __m256i second = 2 * p + 1 < Lines ? pairSums(a, b, 2 * p + 1, x) : _mm256_setzero_si256();
            const __m256i both = _mm256_unpacklo_epi16(pairSums(a, b, 2 * p, x), second);
            wide = _mm256_add_epi32(wide, _mm256_madd_epi16(both, wideWeights[p]));
            narrow = _mm256_add_epi32(narrow, _mm256_madd_epi16(both, narrowWeights[p]));
        }
        _mm256_store_si256(reinterpret_cast<__m256i*>(sums[i]), _mm256_permute2x128_si256(wide, narrow, 0x20));
        _mm256_store_si256(reinterpret_cast<__m256i*>(sums[i + 1]), _mm256_permute2x128_si256(wide, narrow, 0x31));
    }
}

// The line sums of chunk columns 0 to count - 1 (and a spare one when count
// is odd) into sums[i]: wide red, green, blue, 0, then narrow, each twice the
// weighted mean's numerator; sums on 32 bytes.
void chunkLineSums(const SmoothingPlan& plan, const LineAddresses* lines, int32_t x0, int32_t count,
                   const int32_t* best, int32_t (*sums)[8]) {
    switch (plan.uniformLines) {
    case 2:
        return uniformLineSums<2>(plan, lines, x0, count, best, sums);
    case 3:
        return uniformLineSums<3>(plan, lines, x0, count, best, sums);
    case 4:
        return uniformLineSums<4>(plan, lines, x0, count, best, sums);
    case 5:
        return uniformLineSums<5>(plan, lines, x0, count, best, sums);
    case 6:
        return uniformLineSums<6>(plan, lines, x0, count, best, sums);
    case 7:
        return uniformLineSums<7>(plan, lines, x0, count, best, sums);
    case 8:
        return uniformLineSums<8>(plan, lines, x0, count, best, sums);
    case 9:
        return uniformLineSums<9>(plan, lines, x0, count, best, sums);
    case 10:
        return uniformLineSums<10>(plan, lines, x0, count, best, sums);
    case 11:
        return uniformLineSums<11>(plan, lines, x0, count, best, sums);
    default:
        for (int32_t i = 0; i < count; ++i)
            _mm256_store_si256(reinterpret_cast<__m256i*>(sums[i]), lineSums(plan, lines, x0 + i, best[i]));
    }
}

}  // namespace avx2LineSums
}  // namespace
