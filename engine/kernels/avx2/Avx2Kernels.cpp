// The row kernels in AVX2: pair errors, direction errors and the line means'
// last steps eight columns a vector, from the wide forms' one source.
// Called only when the processor has AVX2 and FMA.
#include "engine/kernels/RowKernels.h"

#include "engine/pixels/PixelBlend.h"

#if defined(__i386__) || defined(__x86_64__)

#include <immintrin.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

#include "engine/kernels/DirectionSearch.h"
#include "engine/kernels/avx2/Avx2Form.h"
#include "engine/pipeline/RowWindow.h"

AVX2_FORM_BEGIN

#include "engine/kernels/avx2/Avx2Columns.h"
#include "engine/kernels/avx2/Avx2RowCopy.h"
#include "engine/kernels/wide/WideFinish.h"
#include "engine/kernels/wide/RingSearch.h"
#include "engine/kernels/wide/WideKernels.h"

// What the wide forms' source needs of 256-bit vectors besides plain arithmetic.
struct Avx2Lanes : wideLanes::Vectors<32> {
    static constexpr bool blueAlone = true;
    // the line sums come from the gather both forms share
    static constexpr bool gathersLines = false;
    // the plus and minus differences of a column side by side, one 32-bit
    // lane a column: one multiply-add squares and sums them
    static void blueSquares(Int16 plus, Int16 minus, Int16 centre, Int out[2]) {
        // quarters 0 2 1 3: interleaving each 128-bit half then keeps the columns in order
        const __m256i p = _mm256_permute4x64_epi64(__m256i(centre - plus), 0xd8);
        const __m256i m = _mm256_permute4x64_epi64(__m256i(centre - minus), 0xd8);
        const __m256i low = _mm256_unpacklo_epi16(p, m);
        const __m256i high = _mm256_unpackhi_epi16(p, m);
        out[0] = Int(_mm256_madd_epi16(low, low));
        out[1] = Int(_mm256_madd_epi16(high, high));
    }
    static Int squareSums16(Int16 v) { return Int(_mm256_madd_epi16(__m256i(v), __m256i(v))); }
    static Int addSquareSums16(Int sum, Int16 v) { return sum + squareSums16(v); }
    static Float multiplyAdd(Float a, Float b, Float c) { return _mm256_fmadd_ps(a, b, c); }
    static Int select(Int mask, Int a, Int b) { return Int(_mm256_blendv_epi8(__m256i(b), __m256i(a), __m256i(mask))); }
    // a mask's lanes are all ones or all zeros: their sign bits tell them apart
    static unsigned laneBits(Int mask) {
        return static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(__m256i(mask))));
    }
    // two permutes of eight entries, and the one the index's high bit picks
    static Int lookup16(const int32_t* table, Int index) {
        const __m256i i = __m256i(index);
        const __m256i low = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(table)), i);
        const __m256i high =
            _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(table + 8)), i);
        return Int(_mm256_blendv_epi8(low, high, _mm256_cmpgt_epi32(i, _mm256_set1_epi32(7))));
    }
    static void channels(const int32_t (*sums)[8], Int wide[3], Int narrow[3]) {
        __m256i w[3];
        __m256i n[3];
        avx2Columns::channels(sums, w, n);
        for (int c = 0; c < 3; ++c) {
            wide[c] = Int(w[c]);
            narrow[c] = Int(n[c]);
        }
    }
    static void storePixels(const Int out[3], int16_t* target) {
        const __m256i pixels[3] = {__m256i(out[0]), __m256i(out[1]), __m256i(out[2])};
        avx2Columns::storeEight(pixels, target);
    }
};

constexpr RowKernels kernels = {wideKernels::pairErrors<Avx2Lanes>, wideKernels::bestDirections<Avx2Lanes>,
                                wideFinish::finishColumns<Avx2Lanes>, avx2RowCopy::spreadPixels,
                                ringSearch::fromSamples<Avx2Lanes>()};

AVX2_FORM_END

const RowKernels avx2RowKernels = avx2Form::kernels;

#endif
