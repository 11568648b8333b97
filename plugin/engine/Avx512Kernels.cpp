// The row kernels in AVX-512 (BW and VL): pair errors and direction errors
// sixteen columns a vector, from the wide forms' one source. A chunk's
// columns are worked on sixteen at a time even when they end on a group of
// eight: the chunk's rows of errors and the window both have room for the
// spare columns, which are never stored. Called only when the processor has
// AVX-512 F, BW and VL besides AVX2.
#include "RowKernels.h"

#if defined(__i386__) || defined(__x86_64__)

// GCC 12's headers give some of these instructions a deliberately undefined
// operand they never read, which its own warnings then take for a fault
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

// From here to the end of the file the code is compiled for the form's
// instructions; the headers above are not, so nothing shared with other files
// is compiled for a processor that may not have them.
#pragma GCC target("avx512f,avx512bw,avx512vl,avx2,fma")

#include "plugin/engine/WideKernels.h"

namespace {

// What the wide forms' source needs of 512-bit vectors besides plain
// arithmetic; comparisons land in mask registers, read here as bits.
struct Avx512Lanes : wideKernels::Vectors<64> {
    static Int squareSums16(Int16 v) { return Int(_mm512_madd_epi16(__m512i(v), __m512i(v))); }
    static Float multiplyAdd(Float a, Float b, Float c) { return _mm512_fmadd_ps(a, b, c); }
    // a comparison's mask stays in a mask register for a masked move
    static Int select(Int mask, Int a, Int b) { return mask ? a : b; }
    // without AVX-512 DQ a mask is read by its lanes' signs
    static unsigned laneBits(Int mask) { return _mm512_cmplt_epi32_mask(__m512i(mask), _mm512_setzero_si512()); }
};

}  // namespace

const RowKernels avx512RowKernels = {wideKernels::pairErrors<Avx512Lanes>, wideKernels::bestDirections<Avx512Lanes>,
                                     avx2FinishColumns, avx2SpreadPixels};

#endif
