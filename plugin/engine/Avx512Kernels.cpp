// The row kernels in AVX-512 (BW and VL): pair errors and direction errors
// sixteen columns a vector. A chunk's columns are worked on sixteen at a time
// even when they end on a group of eight: the chunk's rows of errors and the
// window both have room for the spare columns, which are never stored.
// Called only when the processor has AVX-512 F, BW and VL besides AVX2.
#include "RowKernels.h"

#if defined(__i386__) || defined(__x86_64__)

// GCC 12's headers give some of these instructions a deliberately undefined
// operand they never read, which its own warnings then take for a fault
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <immintrin.h>

#include <limits>

#define AVX512_CODE __attribute__((target("avx512f,avx512bw,avx512vl,avx2,fma")))

namespace {

constexpr int32_t vectorColumns = 16;

AVX512_CODE __m512i loadPixels(const int16_t* at) {
    return _mm512_loadu_si512(at);
}

// Squared distances of sixteen pixels from sixteen centres; blue's zero
// neighbour adds nothing. Centre minus sample: the load folds into the subtraction.
AVX512_CODE __m512i distances(const int16_t* redGreen, const int16_t* blue, __m512i centreRedGreen,
                              __m512i centreBlue) {
    const __m512i rg = _mm512_sub_epi16(centreRedGreen, loadPixels(redGreen));
    const __m512i b = _mm512_sub_epi16(centreBlue, loadPixels(blue));
    return _mm512_add_epi32(_mm512_madd_epi16(rg, rg), _mm512_madd_epi16(b, b));
}

// Four groups of columns keep eight centres in registers: only x86-64 has the
// registers for that and the work besides.
#if defined(__x86_64__)
constexpr bool wideRegisterFile = true;
#else
constexpr bool wideRegisterFile = false;
#endif

constexpr size_t pairBlock = 64;

// The errors of `pairs` pairs for Groups vectors of columns from column x on.
template <int Groups>
AVX512_CODE void pairGroups(const PairAddresses* pairAddresses, size_t pairs, const RowSamples& samples, int32_t x,
                            int32_t* out) {
    __m512i centreRg[Groups];
    __m512i centreB[Groups];
    for (int g = 0; g < Groups; ++g) {
        centreRg[g] = loadPixels(samples.centreRedGreen + 2 * x + 2 * vectorColumns * g);
        centreB[g] = loadPixels(samples.centreBlue + 2 * x + 2 * vectorColumns * g);
    }
    for (size_t k = 0; k < pairs; ++k, out += chunkColumns) {
        // a copy: the stores below may alias anything
        const PairAddresses s = pairAddresses[k];
        for (int g = 0; g < Groups; ++g) {
            const int32_t at = 2 * x + 2 * vectorColumns * g;
            const __m512i sum =
                _mm512_add_epi32(distances(s.plusRedGreen + at, s.plusBlue + at, centreRg[g], centreB[g]),
                                 distances(s.minusRedGreen + at, s.minusBlue + at, centreRg[g], centreB[g]));
            _mm512_storeu_si512(out + vectorColumns * g, sum);
        }
    }
}

AVX512_CODE void pairErrors(const SmoothingPlan& plan, const RowSamples& samples, int32_t x0, int32_t count,
                            int32_t* errors) {
    for (size_t first = 0; first < plan.offsets.size(); first += pairBlock) {
        const size_t pairs = plan.offsets.size() - first < pairBlock ? plan.offsets.size() - first : pairBlock;
        const PairAddresses* pairAddresses = samples.pairs.data() + first;
        int32_t* out = errors + first * chunkColumns;
        int32_t i = 0;
        for (; wideRegisterFile && i + 48 < count; i += 64)
            pairGroups<4>(pairAddresses, pairs, samples, x0 + i, out + i);
        for (; i + 16 < count; i += 32)
            pairGroups<2>(pairAddresses, pairs, samples, x0 + i, out + i);
        for (; i < count; i += vectorColumns)
            pairGroups<1>(pairAddresses, pairs, samples, x0 + i, out + i);
    }
}

// Direction d's error for sixteen columns per vector, summed in floats.
template <int Vectors>
AVX512_CODE void roughError(const SmoothingPlan& plan, const int32_t* errors, int d, __m512 sums[Vectors]) {
    for (int v = 0; v < Vectors; ++v)
        sums[v] = _mm512_setzero_ps();
    for (int32_t t = plan.termStart[d]; t < plan.termStart[d + 1]; ++t) {
        const __m512 weight = _mm512_set1_ps(plan.terms[t].roughWeight);
        const int32_t* column = errors + plan.terms[t].offset * chunkColumns;
        for (int v = 0; v < Vectors; ++v)
            sums[v] = _mm512_fmadd_ps(weight, _mm512_cvtepi32_ps(_mm512_loadu_si512(column + vectorColumns * v)),
                                      sums[v]);
    }
}

// The choice for the sixteen columns from i on, given their float sums: where
// one direction alone comes near the least sum it is the exact choice, where
// the least sum is 0 the lowest direction reaching it wins, and any other
// column is summed again exactly.
AVX512_CODE void choose(const SmoothingPlan& plan, const int32_t* errors, const __m512 sums[kernelDirections],
                        int32_t i, int32_t* best) {
    __m512 lowest = sums[0];
    for (int d = 1; d < kernelDirections; ++d)
        lowest = _mm512_min_ps(lowest, sums[d]);
    const __m512 limit = _mm512_mul_ps(lowest, _mm512_set1_ps(nearTie));
    __m512i chosen = _mm512_setzero_si512();
    __m512i candidates = _mm512_setzero_si512();
    const __m512i one = _mm512_set1_epi32(1);
    for (int d = kernelDirections - 1; d >= 0; --d) {
        const __mmask16 near = _mm512_cmp_ps_mask(sums[d], limit, _CMP_LE_OQ);
        chosen = _mm512_mask_mov_epi32(chosen, near, _mm512_set1_epi32(d));
        candidates = _mm512_mask_add_epi32(candidates, near, candidates, one);
    }
    _mm512_storeu_si512(best + i, chosen);
    const __mmask16 several = _mm512_cmpgt_epi32_mask(candidates, one);
    const __mmask16 aboveZero = _mm512_cmp_ps_mask(lowest, _mm512_setzero_ps(), _CMP_GT_OQ);
    for (unsigned unclear = several & aboveZero; unclear != 0; unclear &= unclear - 1) {
        const int32_t column = i + __builtin_ctz(unclear);
        best[column] = exactBestDirection(plan, errors, column);
    }
}

template <int Vectors>
AVX512_CODE void bestOf(const SmoothingPlan& plan, const int32_t* errors, int32_t i, int32_t* best) {
    __m512 sums[Vectors][kernelDirections];
    for (int d = 0; d < kernelDirections; ++d) {
        __m512 direction[Vectors];
        // a repeated direction loses every tie with the one it repeats
        if (plan.repeats[d]) {
            for (int v = 0; v < Vectors; ++v)
                direction[v] = _mm512_set1_ps(std::numeric_limits<float>::infinity());
        } else {
            roughError<Vectors>(plan, errors + i, d, direction);
        }
        for (int v = 0; v < Vectors; ++v)
            sums[v][d] = direction[v];
    }
    for (int v = 0; v < Vectors; ++v)
        choose(plan, errors, sums[v], i + vectorColumns * v, best);
}

AVX512_CODE void bestDirections(const SmoothingPlan& plan, const int32_t* errors, int32_t count, int32_t* best) {
    int32_t i = 0;
    for (; i + 16 < count; i += 32)
        bestOf<2>(plan, errors, i, best);
    for (; i < count; i += vectorColumns)
        bestOf<1>(plan, errors, i, best);
}

}  // namespace

const RowKernels avx512RowKernels = {pairErrors, bestDirections, avx2FinishColumns, avx2SpreadPixels};

#endif
