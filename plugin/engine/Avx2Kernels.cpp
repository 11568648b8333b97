// The row kernels in AVX2: pair errors eight columns a vector, up to four
// vectors for each pair, and direction errors eight columns a vector, up to
// four vectors at a time. Called only when the processor has AVX2 and FMA.
#include "RowKernels.h"

#if defined(__i386__) || defined(__x86_64__)

#include <immintrin.h>

#include <limits>

// Only these functions use the instructions: nothing shared with other files is
// compiled for a processor that may not have them.
#define AVX2_CODE __attribute__((target("avx2,fma")))

namespace {

AVX2_CODE __m256i loadPixels(const int16_t* at) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}

// Squared distances of eight pixels from eight centres; blue's zero neighbour
// adds nothing. Centre minus sample: the load folds into the subtraction.
AVX2_CODE __m256i distances(const int16_t* redGreen, const int16_t* blue, __m256i centreRedGreen, __m256i centreBlue) {
    const __m256i rg = _mm256_sub_epi16(centreRedGreen, loadPixels(redGreen));
    const __m256i b = _mm256_sub_epi16(centreBlue, loadPixels(blue));
    return _mm256_add_epi32(_mm256_madd_epi16(rg, rg), _mm256_madd_epi16(b, b));
}

// Four groups of columns keep eight centres in registers: only x86-64 has the
// sixteen vector registers for that and the work besides.
#if defined(__x86_64__)
constexpr bool wideRegisterFile = true;
#else
constexpr bool wideRegisterFile = false;
#endif

// Pairs looked at together for each group of columns: the centre is loaded
// once for all of them.
constexpr size_t pairBlock = 64;

// The errors of `pairs` pairs for Groups groups of eight columns from column
// x on (chunk column i): each pair's sample addresses are read once for all
// the groups.
template <int Groups>
AVX2_CODE void pairGroups(const PairAddresses* pairAddresses, size_t pairs, const RowSamples& samples, int32_t x,
                          int32_t* out) {
    __m256i centreRg[Groups];
    __m256i centreB[Groups];
    for (int g = 0; g < Groups; ++g) {
        centreRg[g] = loadPixels(samples.centreRedGreen + 2 * x + 16 * g);
        centreB[g] = loadPixels(samples.centreBlue + 2 * x + 16 * g);
    }
    for (size_t k = 0; k < pairs; ++k, out += chunkColumns) {
        // a copy: the stores below may alias anything, and would make the
        // addresses be read again for every group
        const PairAddresses s = pairAddresses[k];
        for (int g = 0; g < Groups; ++g) {
            const int32_t at = 2 * x + 16 * g;
            const __m256i sum =
                _mm256_add_epi32(distances(s.plusRedGreen + at, s.plusBlue + at, centreRg[g], centreB[g]),
                                 distances(s.minusRedGreen + at, s.minusBlue + at, centreRg[g], centreB[g]));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 8 * g), sum);
        }
    }
}

AVX2_CODE void pairErrors(const SmoothingPlan& plan, const RowSamples& samples, int32_t x0, int32_t count,
                          int32_t* errors) {
    for (size_t first = 0; first < plan.offsets.size(); first += pairBlock) {
        const size_t pairs = plan.offsets.size() - first < pairBlock ? plan.offsets.size() - first : pairBlock;
        const PairAddresses* pairAddresses = samples.pairs.data() + first;
        int32_t* out = errors + first * chunkColumns;
        int32_t i = 0;
        for (; wideRegisterFile && i + 32 <= count; i += 32)
            pairGroups<4>(pairAddresses, pairs, samples, x0 + i, out + i);
        for (; i + 16 <= count; i += 16)
            pairGroups<2>(pairAddresses, pairs, samples, x0 + i, out + i);
        for (; i < count; i += 8)
            pairGroups<1>(pairAddresses, pairs, samples, x0 + i, out + i);
    }
}

AVX2_CODE __m256 roughErrors(const int32_t* at) {
    return _mm256_cvtepi32_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)));
}

// Direction d's error for eight columns per vector, summed in floats.
template <int Vectors>
AVX2_CODE void roughError(const SmoothingPlan& plan, const int32_t* errors, int d, __m256 sums[Vectors]) {
    for (int v = 0; v < Vectors; ++v)
        sums[v] = _mm256_setzero_ps();
    for (int32_t t = plan.termStart[d]; t < plan.termStart[d + 1]; ++t) {
        const __m256 weight = _mm256_set1_ps(plan.terms[t].roughWeight);
        const int32_t* column = errors + plan.terms[t].offset * chunkColumns;
        for (int v = 0; v < Vectors; ++v)
            sums[v] = _mm256_fmadd_ps(weight, roughErrors(column + 8 * v), sums[v]);
    }
}

// The choice for the eight columns from i on, given their float sums. Where
// one direction alone comes near the least sum, it is the exact choice; where
// the least sum is 0, it is exact and the lowest direction reaching it wins;
// any other column is summed again exactly.
AVX2_CODE void choose(const SmoothingPlan& plan, const int32_t* errors, const __m256 sums[kernelDirections],
                      int32_t i, int32_t* best) {
    __m256 lowest = sums[0];
    for (int d = 1; d < kernelDirections; ++d)
        lowest = _mm256_min_ps(lowest, sums[d]);
    const __m256 limit = _mm256_mul_ps(lowest, _mm256_set1_ps(nearTie));
    __m256i chosen = _mm256_setzero_si256();
    __m256i candidates = _mm256_setzero_si256();
    for (int d = kernelDirections - 1; d >= 0; --d) {
        const __m256i near = _mm256_castps_si256(_mm256_cmp_ps(sums[d], limit, _CMP_LE_OQ));
        chosen = _mm256_blendv_epi8(chosen, _mm256_set1_epi32(d), near);
        candidates = _mm256_sub_epi32(candidates, near);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(best + i), chosen);
    const __m256 several = _mm256_castsi256_ps(_mm256_cmpgt_epi32(candidates, _mm256_set1_epi32(1)));
    const __m256 aboveZero = _mm256_cmp_ps(lowest, _mm256_setzero_ps(), _CMP_GT_OQ);
    for (int unclear = _mm256_movemask_ps(_mm256_and_ps(several, aboveZero)); unclear != 0; unclear &= unclear - 1) {
        const int32_t column = i + __builtin_ctz(static_cast<unsigned>(unclear));
        best[column] = exactBestDirection(plan, errors, column);
    }
}

// Eight columns per vector, Vectors vectors at a time: independent sums keep
// the multiply-adds busy.
template <int Vectors>
AVX2_CODE void bestOf(const SmoothingPlan& plan, const int32_t* errors, int32_t i, int32_t* best) {
    __m256 sums[Vectors][kernelDirections];
    for (int d = 0; d < kernelDirections; ++d) {
        __m256 direction[Vectors];
        // a repeated direction loses every tie with the one it repeats
        if (plan.repeats[d]) {
            for (int v = 0; v < Vectors; ++v)
                direction[v] = _mm256_set1_ps(std::numeric_limits<float>::infinity());
        } else {
            roughError<Vectors>(plan, errors + i, d, direction);
        }
        for (int v = 0; v < Vectors; ++v)
            sums[v][d] = direction[v];
    }
    for (int v = 0; v < Vectors; ++v)
        choose(plan, errors, sums[v], i + 8 * v, best);
}

AVX2_CODE void bestDirections(const SmoothingPlan& plan, const int32_t* errors, int32_t count, int32_t* best) {
    int32_t i = 0;
    for (; i + 32 <= count; i += 32)
        bestOf<4>(plan, errors, i, best);
    for (; i + 16 <= count; i += 16)
        bestOf<2>(plan, errors, i, best);
    for (; i < count; i += 8)
        bestOf<1>(plan, errors, i, best);
}

}  // namespace

const RowKernels avx2RowKernels = {pairErrors, bestDirections, avx2FinishColumns, avx2SpreadPixels};

#endif
