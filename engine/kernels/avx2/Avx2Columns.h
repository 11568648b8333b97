// The AVX2 ways of the line means' last steps that both wide forms use: the
// line sums of eight columns turned into a vector a channel, and eight
// finished pixels written pixel after pixel. Included inside the region of a
// form with AVX2 (or more).
// Portable: no Windows header.
#pragma once

#include <immintrin.h>

#include <cstdint>

namespace {
namespace avx2Columns {

// Eight rows of eight lanes turned into eight columns.
inline void transpose(__m256i v[8]) {
    __m256i t[8];
    for (int p = 0; p < 8; p += 2) {
        t[p] = _mm256_unpacklo_epi32(v[p], v[p + 1]);
        t[p + 1] = _mm256_unpackhi_epi32(v[p], v[p + 1]);
    }
    __m256i u[8];
    for (int p = 0; p < 8; p += 4) {
        u[p] = _mm256_unpacklo_epi64(t[p], t[p + 2]);
        u[p + 1] = _mm256_unpackhi_epi64(t[p], t[p + 2]);
        u[p + 2] = _mm256_unpacklo_epi64(t[p + 1], t[p + 3]);
        u[p + 3] = _mm256_unpackhi_epi64(t[p + 1], t[p + 3]);
    }
    for (int j = 0; j < 4; ++j) {
        v[j] = _mm256_permute2x128_si256(u[j], u[j + 4], 0x20);
        v[j + 4] = _mm256_permute2x128_si256(u[j], u[j + 4], 0x31);
    }
}

// The line sums of eight chunk columns (wide red, green, blue, 0, then
// narrow) as a vector a channel.
inline void channels(const int32_t (*sums)[8], __m256i wide[3], __m256i narrow[3]) {
    __m256i rows[8];
    for (int p = 0; p < 8; ++p)
        rows[p] = _mm256_load_si256(reinterpret_cast<const __m256i*>(sums[p]));
    transpose(rows);
    for (int c = 0; c < 3; ++c) {
        wide[c] = rows[c];
        narrow[c] = rows[4 + c];
    }
}

// Four pixels of three channels as 16-bit values, red and green in the low
// and high half of one vector and blue in another, written pixel after pixel
// as 12 values.
inline void storeFour(__m128i redGreen, __m128i blue, int16_t* target) {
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

// Eight pixels, each channel in the lanes of its own vector, written pixel after pixel.
inline void storeEight(const __m256i out[3], int16_t* target) {
    // values lie in 0 ... 4080: packing to 16 bits keeps them; each 128-bit
    // half packs its own four pixels
    const __m256i redGreen = _mm256_packs_epi32(out[0], out[1]);
    const __m256i blue = _mm256_packs_epi32(out[2], out[2]);
    storeFour(_mm256_castsi256_si128(redGreen), _mm256_castsi256_si128(blue), target);
    storeFour(_mm256_extracti128_si256(redGreen, 1), _mm256_extracti128_si256(blue, 1), target + 12);
}

}  // namespace avx2Columns
}  // namespace
