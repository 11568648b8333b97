// The row kernels in AVX-512 (BW, VL and VNNI): pair errors, direction errors and
// the line means' last steps sixteen columns a vector, from the wide forms'
// one source; the line sums are gathered as the AVX2 form does. A chunk's
// columns are worked on sixteen at a time even when they end on a group of
// eight: the chunk's rows of errors and the window both have room for the
// spare columns, which are never stored. Called only when the processor has
// AVX-512 F, BW, VL and VNNI besides AVX2.
#include "engine/kernels/RowKernels.h"

#include "engine/pixels/PixelBlend.h"

#if defined(__i386__) || defined(__x86_64__)

// GCC 12's headers give some of these instructions a deliberately undefined
// operand they never read, which its own warnings then take for a fault
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <immintrin.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

#include "engine/kernels/DirectionSearch.h"
#include "engine/kernels/avx512/Avx512Form.h"
#include "engine/pipeline/RowWindow.h"

AVX512_FORM_BEGIN

#include "engine/kernels/avx2/Avx2Columns.h"
#include "engine/kernels/avx2/Avx2RowCopy.h"
#include "engine/kernels/avx512/Avx512LineSums.h"
#include "engine/kernels/avx512/Avx512RowCopy.h"
#include "engine/kernels/wide/WideFinish.h"
#include "engine/kernels/wide/RingSearch.h"
#include "engine/kernels/wide/WideKernels.h"

// Value c of pixel p (word 3p + c of sixteen pixels) is word p of red, 16 + p
// of green and 32 + p of blue; the last sixteen words are never stored.
constexpr std::array<int16_t, 64> pixelOrderOf() {
    std::array<int16_t, 64> order = {};
    for (int w = 0; w < 48; ++w)
        order[w] = static_cast<int16_t>(16 * (w % 3) + w / 3);
    return order;
}

constexpr std::array<int16_t, 64> pixelOrderTable = pixelOrderOf();
constexpr const int16_t* pixelOrder = pixelOrderTable.data();

// What the wide forms' source needs of 512-bit vectors besides plain
// arithmetic; comparisons land in mask registers, read here as bits.
struct Avx512Lanes : wideLanes::Vectors<64> {
    static Int squareSums16(Int16 v) { return Int(_mm512_madd_epi16(__m512i(v), __m512i(v))); }
    static Int addSquareSums16(Int sum, Int16 v) {
        return Int(_mm512_dpwssd_epi32(__m512i(sum), __m512i(v), __m512i(v)));
    }
    static constexpr bool blueAlone = true;
    static constexpr bool gathersLines = true;
    // sixteen columns' line sums gathered four columns a vector
    template <int Lines>
    struct LineGather : avx512LineSums::LineGather<Lines> {
        explicit LineGather(const SmoothingPlan& plan) : avx512LineSums::LineGather<Lines>(plan) {}
        void sums(const LineAddresses* lines, int32_t x, const int32_t* best, Int wide[3], Int narrow[3]) const {
            __m512i w[3];
            __m512i n[3];
            avx512LineSums::LineGather<Lines>::sums(lines, x, best, w, n);
            for (int c = 0; c < 3; ++c) {
                wide[c] = Int(w[c]);
                narrow[c] = Int(n[c]);
            }
        }
    };
    // the plus and minus differences of a column side by side, one 32-bit
    // lane a column: one multiply-add squares and sums them
    static void blueSquares(Int16 plus, Int16 minus, Int16 centre, Int out[2]) {
        const __m512i p = __m512i(centre - plus);
        const __m512i m = __m512i(centre - minus);
        // word 2j takes p's word j, word 2j + 1 takes m's (index 32 + j)
        const __m512i first = _mm512_set_epi16(47, 15, 46, 14, 45, 13, 44, 12, 43, 11, 42, 10, 41, 9, 40, 8, 39, 7, 38,
                                               6, 37, 5, 36, 4, 35, 3, 34, 2, 33, 1, 32, 0);
        const __m512i second = _mm512_add_epi16(first, _mm512_set1_epi16(16));
        const __m512i low = _mm512_permutex2var_epi16(p, first, m);
        const __m512i high = _mm512_permutex2var_epi16(p, second, m);
        out[0] = Int(_mm512_madd_epi16(low, low));
        out[1] = Int(_mm512_madd_epi16(high, high));
    }
    static Float multiplyAdd(Float a, Float b, Float c) { return _mm512_fmadd_ps(a, b, c); }
    // a comparison's mask stays in a mask register for a masked move
    static Int select(Int mask, Int a, Int b) { return mask ? a : b; }
    // without AVX-512 DQ a mask is read by its lanes' signs
    static unsigned laneBits(Int mask) { return _mm512_cmplt_epi32_mask(__m512i(mask), _mm512_setzero_si512()); }
    static Int lookup16(const int32_t* table, Int index) {
        return Int(_mm512_permutexvar_epi32(__m512i(index), _mm512_loadu_si512(table)));
    }
    // two groups of eight columns as the AVX2 form turns them, side by side
    static void channels(const int32_t (*sums)[8], Int wide[3], Int narrow[3]) {
        __m256i w[2][3];
        __m256i n[2][3];
        avx2Columns::channels(sums, w[0], n[0]);
        avx2Columns::channels(sums + 8, w[1], n[1]);
        for (int c = 0; c < 3; ++c) {
            wide[c] = Int(_mm512_inserti64x4(_mm512_castsi256_si512(w[0][c]), w[1][c], 1));
            narrow[c] = Int(_mm512_inserti64x4(_mm512_castsi256_si512(n[0][c]), n[1][c], 1));
        }
    }
    // sixteen pixels' 48 values, each picked from the channels narrowed to
    // 16 bits (values lie in 0 ... 4080): red and green in one vector, blue
    // in the second source
    static void storePixels(const Int out[3], int16_t* target) {
        const __m512i redGreen = _mm512_inserti64x4(_mm512_castsi256_si512(_mm512_cvtepi32_epi16(__m512i(out[0]))),
                                                    _mm512_cvtepi32_epi16(__m512i(out[1])), 1);
        const __m512i blue = _mm512_castsi256_si512(_mm512_cvtepi32_epi16(__m512i(out[2])));
        _mm512_storeu_si512(target, _mm512_permutex2var_epi16(redGreen, _mm512_loadu_si512(pixelOrder), blue));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + 32),
                            _mm512_castsi512_si256(
                                _mm512_permutex2var_epi16(redGreen, _mm512_loadu_si512(pixelOrder + 32), blue)));
    }
};

constexpr RowKernels kernels = {wideKernels::pairErrors<Avx512Lanes>, wideKernels::bestDirections<Avx512Lanes>,
                                wideFinish::finishColumns<Avx512Lanes>, avx512RowCopy::spreadPixels,
                                ringSearch::fromSamples<Avx512Lanes>()};

AVX512_FORM_END

const RowKernels avx512RowKernels = avx512Form::kernels;

#endif
