// The row kernels in AVX2: pair errors and direction errors eight columns a
// vector, up to four vectors at a time, from the wide forms' one source.
// Called only when the processor has AVX2 and FMA.
#include "RowKernels.h"

#if defined(__i386__) || defined(__x86_64__)

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

// From here to the end of the file the code is compiled for the form's
// instructions; the headers above are not, so nothing shared with other files
// is compiled for a processor that may not have them.
#pragma GCC target("avx2,fma")

#include "plugin/engine/WideKernels.h"

namespace {

// What the wide forms' source needs of 256-bit vectors besides plain arithmetic.
struct Avx2Lanes : wideKernels::Vectors<32> {
    static Int squareSums16(Int16 v) { return Int(_mm256_madd_epi16(__m256i(v), __m256i(v))); }
    static Float multiplyAdd(Float a, Float b, Float c) { return _mm256_fmadd_ps(a, b, c); }
    static Int select(Int mask, Int a, Int b) { return Int(_mm256_blendv_epi8(__m256i(b), __m256i(a), __m256i(mask))); }
    // a mask's lanes are all ones or all zeros: their sign bits tell them apart
    static unsigned laneBits(Int mask) {
        return static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(__m256i(mask))));
    }
};

}  // namespace

const RowKernels avx2RowKernels = {wideKernels::pairErrors<Avx2Lanes>, wideKernels::bestDirections<Avx2Lanes>,
                                   avx2FinishColumns, avx2SpreadPixels};

#endif
