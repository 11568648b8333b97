// The AVX-512 form of copying a working-buffer row into a window's planes:
// 32 pixels at a time, each plane's vectors picked word by word from the
// source's three vectors by two-source permutes; the AVX2 form copies the
// rest. Included inside the AVX-512 form's region, after Avx2RowCopy.h.
// Portable: no Windows header.
#pragma once

#include <immintrin.h>

#include <cstdint>

#include "engine/kernels/avx2/Avx2RowCopy.h"
#include "engine/pipeline/RowWindow.h"

namespace {
namespace avx512RowCopy {

// Which source word each word of a plane's vector takes, counted from the
// first of the two source vectors it is picked from; -1: a zero. A plain
// array: read at run time, no function of the standard library's is made for
// the form (a 32-bit build keeps std::array's out of line).
struct Picks {
    int16_t words[32];
};

// Red and green (pair 0) or blue and a zero (pair 1) of 16 pixels from pixel
// `first` on, whose values start `base` words into the two source vectors.
constexpr Picks pairPicks(int first, int base, int channel) {
    Picks picks = {};
    for (int p = 0; p < 16; ++p) {
        picks.words[2 * p] = static_cast<int16_t>(3 * (first + p) + 2 * channel - base);
        picks.words[2 * p + 1] = static_cast<int16_t>(channel == 0 ? 3 * (first + p) + 1 - base : -1);
    }
    return picks;
}

// Red, green, blue and a zero of 8 pixels from pixel `first` on.
constexpr Picks wholePicks(int first, int base) {
    Picks picks = {};
    for (int p = 0; p < 8; ++p) {
        for (int c = 0; c < 3; ++c)
            picks.words[4 * p + c] = static_cast<int16_t>(3 * (first + p) + c - base);
        picks.words[4 * p + 3] = -1;
    }
    return picks;
}

// Blue of 16 pixels from pixel `first` on, in words `at` to at + 15; the
// other words zero.
constexpr Picks bluePicks(int first, int base, int at) {
    Picks picks = {};
    for (int w = 0; w < 32; ++w)
        picks.words[w] = -1;
    for (int p = 0; p < 16; ++p)
        picks.words[at + p] = static_cast<int16_t>(3 * (first + p) + 2 - base);
    return picks;
}

// The picks of every plane's vectors for 32 pixels; the first vectors from
// source vectors 0 and 1, the later ones from 1 and 2 (base 32).
constexpr Picks redGreenPicks[2] = {pairPicks(0, 0, 0), pairPicks(16, 32, 0)};
constexpr Picks blueZeroPicks[2] = {pairPicks(0, 0, 1), pairPicks(16, 32, 1)};
constexpr Picks wholePixelPicks[4] = {wholePicks(0, 0), wholePicks(8, 0), wholePicks(16, 32), wholePicks(24, 32)};
constexpr Picks blueAlonePicks[2] = {bluePicks(0, 0, 0), bluePicks(16, 32, 16)};

// The words a vector of picks takes, and as a mask those it does not zero.
struct Permute {
    __m512i index;
    __mmask32 kept;
};

Permute permuteOf(const Picks& picks) {
    uint32_t kept = 0;
    for (int w = 0; w < 32; ++w)
        kept |= picks.words[w] >= 0 ? uint32_t{1} << w : 0;
    return {_mm512_loadu_si512(picks.words), kept};
}

__m512i pick(const Permute& permute, __m512i first, __m512i second) {
    return _mm512_maskz_permutex2var_epi16(permute.kept, first, permute.index, second);
}

// Copies `count` pixels of a working-buffer row into the planes.
void spreadPixels(const int16_t* source, int32_t count, const WindowPlanes& planes) {
    const Permute redGreen[2] = {permuteOf(redGreenPicks[0]), permuteOf(redGreenPicks[1])};
    const Permute blueZero[2] = {permuteOf(blueZeroPicks[0]), permuteOf(blueZeroPicks[1])};
    const Permute whole[4] = {permuteOf(wholePixelPicks[0]), permuteOf(wholePixelPicks[1]),
                              permuteOf(wholePixelPicks[2]), permuteOf(wholePixelPicks[3])};
    const Permute blueAlone[2] = {permuteOf(blueAlonePicks[0]), permuteOf(blueAlonePicks[1])};
    int32_t x = 0;
    for (; x + 32 <= count; x += 32, source += 96) {
        const __m512i s[3] = {_mm512_loadu_si512(source), _mm512_loadu_si512(source + 32),
                              _mm512_loadu_si512(source + 64)};
        for (int h = 0; h < 2; ++h) {
            _mm512_storeu_si512(planes.redGreen + 2 * x + 32 * h, pick(redGreen[h], s[h], s[h + 1]));
            _mm512_storeu_si512(planes.blue + 2 * x + 32 * h, pick(blueZero[h], s[h], s[h + 1]));
            _mm512_storeu_si512(planes.whole + 4 * x + 64 * h, pick(whole[2 * h], s[h], s[h + 1]));
            _mm512_storeu_si512(planes.whole + 4 * x + 64 * h + 32, pick(whole[2 * h + 1], s[h], s[h + 1]));
        }
        _mm512_storeu_si512(planes.blueAlone + x,
                            _mm512_or_si512(pick(blueAlone[0], s[0], s[1]), pick(blueAlone[1], s[1], s[2])));
    }
    avx2RowCopy::spreadPixels(source, count - x,
                              {planes.redGreen + 2 * x, planes.blue + 2 * x, planes.whole + 4 * x,
                               planes.blueAlone + x});
}

}  // namespace avx512RowCopy
}  // namespace
