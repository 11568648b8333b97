// The AVX2 form of copying a working-buffer row into a window's planes: eight
// pixels at a time, every plane a rearrangement of the same four vectors of
// whole pixels. Included inside the region of a form with AVX2 (or more).
// Portable: no Windows header.
#pragma once

#include <immintrin.h>

#include <cstdint>

#include "engine/pipeline/RowWindow.h"

namespace {
namespace avx2RowCopy {

// Red, green, blue and a zero for two pixels whose six values start the
// 16 bytes of `v`.
__m128i wholePair(__m128i v) {
    return _mm_shuffle_epi8(v, _mm_setr_epi8(0, 1, 2, 3, 4, 5, -1, -1, 6, 7, 8, 9, 10, 11, -1, -1));
}

// Copies `count` pixels of a working-buffer row into the planes.
void spreadPixels(const int16_t* source, int32_t count, const WindowPlanes& planes) {
    int16_t* redGreen = planes.redGreen;
    int16_t* blue = planes.blue;
    int16_t* whole = planes.whole;
    int32_t x = 0;
    for (; x + 8 <= count; x += 8, source += 24) {
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source));
        const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 8));
        const __m128i third = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 16));
        const __m128i pixels[4] = {wholePair(first), wholePair(_mm_alignr_epi8(second, first, 12)),
                                   wholePair(_mm_alignr_epi8(third, second, 8)), wholePair(_mm_srli_si128(third, 4))};
        for (int p = 0; p < 4; ++p)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(whole + 4 * x + 8 * p), pixels[p]);
        __m128i blueZero[2];
        for (int h = 0; h < 2; ++h) {
            // red-green pairs are the even 32-bit lanes, blue-zero pairs the odd ones
            const __m128i low = _mm_shuffle_epi32(pixels[2 * h], _MM_SHUFFLE(3, 1, 2, 0));
            const __m128i high = _mm_shuffle_epi32(pixels[2 * h + 1], _MM_SHUFFLE(3, 1, 2, 0));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(redGreen + 2 * x + 8 * h), _mm_unpacklo_epi64(low, high));
            blueZero[h] = _mm_unpackhi_epi64(low, high);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(blue + 2 * x + 8 * h), blueZero[h]);
        }
        // values lie in 0 ... 4080: packing the blue-zero pairs keeps blue
        _mm_storeu_si128(reinterpret_cast<__m128i*>(planes.blueAlone + x), _mm_packs_epi32(blueZero[0], blueZero[1]));
    }
    spreadPixelsPlainly(source, count - x, {redGreen + 2 * x, blue + 2 * x, whole + 4 * x, planes.blueAlone + x});
}

}  // namespace avx2RowCopy
}  // namespace
