// The AVX2 form of the line means and blends. First each column's line sums
// are gathered, wide and narrow weights in one multiply-add; then eight
// columns at a time go through the means, blend and damping in 32-bit
// integers. Called only when the processor has AVX2 and FMA.
#include "RowKernels.h"

#include "plugin/engine/PixelBlend.h"

#if defined(__i386__) || defined(__x86_64__)

#include <immintrin.h>

#define AVX2_CODE __attribute__((target("avx2,fma")))

namespace {

// The two samples of line entry k around column x, added channel by channel.
AVX2_CODE __m128i pairSum(const LineAddresses* lines, int32_t k, int32_t x) {
    const __m128i plus = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(lines[k].plus + 4 * x));
    const __m128i minus = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(lines[k].minus + 4 * x));
    return _mm_add_epi16(plus, minus);
}

// Wide sums in the low half, narrow sums in the high half: red, green, blue, 0.
AVX2_CODE __m256i lineSums(const SmoothingPlan& plan, const LineAddresses* lines, int32_t x, int d) {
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
AVX2_CODE __m256i pairSums(const LineAddresses* a, const LineAddresses* b, int32_t k, int32_t xa) {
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
AVX2_CODE void uniformLineSums(const SmoothingPlan& plan, const LineAddresses* lines, int32_t x0, int32_t count,
                               const int32_t* best, int32_t (*sums)[8]) {
    constexpr int pairs = (Lines + 1) / 2;
    __m256i wideWeights[pairs];
    __m256i narrowWeights[pairs];
    for (int p = 0; p < pairs; ++p) {
        wideWeights[p] = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(plan.pairs[p].wide)));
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

// The line sums of every column of a chunk, into sums[i].
AVX2_CODE void chunkLineSums(const SmoothingPlan& plan, const LineAddresses* lines, int32_t x0, int32_t count,
                             const int32_t* best, int32_t (*sums)[8]) {
    switch (plan.uniformLines) {
    case 2: return uniformLineSums<2>(plan, lines, x0, count, best, sums);
    case 3: return uniformLineSums<3>(plan, lines, x0, count, best, sums);
    case 4: return uniformLineSums<4>(plan, lines, x0, count, best, sums);
    case 5: return uniformLineSums<5>(plan, lines, x0, count, best, sums);
    case 6: return uniformLineSums<6>(plan, lines, x0, count, best, sums);
    case 7: return uniformLineSums<7>(plan, lines, x0, count, best, sums);
    case 8: return uniformLineSums<8>(plan, lines, x0, count, best, sums);
    case 9: return uniformLineSums<9>(plan, lines, x0, count, best, sums);
    case 10: return uniformLineSums<10>(plan, lines, x0, count, best, sums);
    case 11: return uniformLineSums<11>(plan, lines, x0, count, best, sums);
    default:
        for (int32_t i = 0; i < count; ++i)
            _mm256_store_si256(reinterpret_cast<__m256i*>(sums[i]), lineSums(plan, lines, x0 + i, best[i]));
    }
}

// Every value below stays a non-negative integer under 2^26: work values are
// at most 4080 and the blends' weights at most 12288.

// Lane i of the result: table[index lane i], for a table of 16 entries.
AVX2_CODE __m256i lookup(const int32_t* table, __m256i index) {
    const __m256i low = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(table)), index);
    const __m256i high =
        _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(table + 8)), index);
    return _mm256_blendv_epi8(low, high, _mm256_cmpgt_epi32(index, _mm256_set1_epi32(7)));
}

AVX2_CODE __m256 lookup(const float* table, __m256i index) {
    return _mm256_castsi256_ps(lookup(reinterpret_cast<const int32_t*>(table), index));
}

// floor(n / d), lane by lane, for quotients up to 4080. The float estimate is
// off by less than 0.001, so it is the quotient or its neighbour; the
// remainder tells which.
AVX2_CODE __m256i quotient(__m256i n, __m256i divisor, __m256 reciprocal) {
    __m256i q = _mm256_cvttps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(n), reciprocal));
    const __m256i remainder = _mm256_sub_epi32(n, _mm256_mullo_epi32(q, divisor));
    // a mask lane is -1: subtracting it adds one
    q = _mm256_sub_epi32(q, _mm256_cmpgt_epi32(remainder, _mm256_sub_epi32(divisor, _mm256_set1_epi32(1))));
    return _mm256_add_epi32(q, _mm256_cmpgt_epi32(_mm256_setzero_si256(), remainder));
}

// floor(n / 12288) for n < 2^26: a shift by 12, then a third as a
// multiplication exact below 2^17.
AVX2_CODE __m256i perUnit(__m256i n) {
    return _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(n, 12), _mm256_set1_epi32(43691)), 17);
}

AVX2_CODE __m256i clampTo(__m256i v, int32_t low, int32_t high) {
    return _mm256_min_epi32(_mm256_max_epi32(v, _mm256_set1_epi32(low)), _mm256_set1_epi32(high));
}

// (a * weight + b * (unit - weight)) / unit.
AVX2_CODE __m256i blend(__m256i a, __m256i b, __m256i weight) {
    const __m256i rest = _mm256_sub_epi32(_mm256_set1_epi32(blendUnit), weight);
    return perUnit(_mm256_add_epi32(_mm256_mullo_epi32(a, weight), _mm256_mullo_epi32(b, rest)));
}

AVX2_CODE __m256i squaredDistance(const __m256i a[3], const __m256i b[3]) {
    __m256i sum = _mm256_setzero_si256();
    for (int c = 0; c < 3; ++c) {
        const __m256i d = _mm256_sub_epi32(a[c], b[c]);
        sum = _mm256_add_epi32(sum, _mm256_mullo_epi32(d, d));
    }
    return sum;
}

// Eight rows of eight lanes turned into eight columns.
AVX2_CODE void transpose(__m256i v[8]) {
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

struct Columns8 {
    __m256i wide[3];
    __m256i narrow[3];
    __m256i centre[3];
    __m256i direction;
};

// The divisors of the wide and the narrow line sums of eight columns, with
// their reciprocals.
struct LineDivisors {
    __m256i wide;
    __m256i narrow;
    __m256 wideReciprocal;
    __m256 narrowReciprocal;
};

// The divisors of eight columns' directions.
AVX2_CODE LineDivisors divisorsOf(const SmoothingPlan& plan, __m256i direction) {
    return {lookup(plan.wideDivisorValue, direction), lookup(plan.narrowDivisorValue, direction),
            lookup(plan.wideRoughReciprocal, direction), lookup(plan.narrowRoughReciprocal, direction)};
}

// Steps 7 to 11 of the operator for eight columns at once.
AVX2_CODE void finishEight(const LineDivisors& divisors, const Columns8& in, __m256i out[3]) {
    __m256i a[3];
    __m256i b[3];
    for (int c = 0; c < 3; ++c) {
        a[c] = quotient(in.wide[c], divisors.wide, divisors.wideReciprocal);
        b[c] = quotient(in.narrow[c], divisors.narrow, divisors.narrowReciprocal);
    }
    const __m256i alpha = clampTo(_mm256_sub_epi32(_mm256_set1_epi32(blendUnit), squaredDistance(a, b)), 0, blendUnit);
    __m256i r[3];
    for (int c = 0; c < 3; ++c)
        r[c] = blend(a[c], b[c], alpha);
    const __m256i centreSum = _mm256_add_epi32(_mm256_add_epi32(in.centre[0], in.centre[1]), in.centre[2]);
    const __m256i resultSum = _mm256_add_epi32(_mm256_add_epi32(r[0], r[1]), r[2]);
    const __m256i brighter = _mm256_cmpgt_epi32(resultSum, centreSum);
    // from 20 x 8192 on the damping is at its floor anyway; below, a fifth of a
    // quarter is exact as a multiplication in 32 unsigned bits
    const __m256i distance = _mm256_min_epi32(squaredDistance(in.centre, r), _mm256_set1_epi32(20 * 8192));
    const __m256i twentieth =
        _mm256_srli_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(distance, 2), _mm256_set1_epi32(52429)), 18);
    const __m256i damped = clampTo(_mm256_sub_epi32(_mm256_set1_epi32(blendUnit), twentieth), minimumDarkening, blendUnit);
    // a brighter result is taken whole: a full unit gives R itself
    const __m256i gamma = _mm256_blendv_epi8(damped, _mm256_set1_epi32(blendUnit), brighter);
    for (int c = 0; c < 3; ++c)
        out[c] = blend(r[c], in.centre[c], gamma);
}

// Four pixels of three channels as 16-bit values, red and green in the low
// and high half of one vector and blue in another, written pixel after pixel
// as 12 values.
AVX2_CODE void storeFour(__m128i redGreen, __m128i blue, int16_t* target) {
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
AVX2_CODE void storeEight(const __m256i out[3], int16_t* target) {
    // values lie in 0 ... 4080: packing to 16 bits keeps them; each 128-bit
    // half packs its own four pixels
    const __m256i redGreen = _mm256_packs_epi32(out[0], out[1]);
    const __m256i blue = _mm256_packs_epi32(out[2], out[2]);
    storeFour(_mm256_castsi256_si128(redGreen), _mm256_castsi256_si128(blue), target);
    storeFour(_mm256_extracti128_si256(redGreen, 1), _mm256_extracti128_si256(blue, 1), target + 12);
}

// Red, green and blue of eight pixels of a window row as 32-bit lanes.
AVX2_CODE void loadCentres(const int16_t* redGreen, const int16_t* blue, __m256i centre[3]) {
    const __m256i rg = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(redGreen));
    centre[0] = _mm256_srai_epi32(_mm256_slli_epi32(rg, 16), 16);
    centre[1] = _mm256_srai_epi32(rg, 16);
    // blue's neighbour is zero: the pair is blue as a 32-bit value
    centre[2] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(blue));
}

}  // namespace

AVX2_CODE void avx2FinishColumns(const SmoothingPlan& plan, const RowSamples& samples, int32_t x0, int32_t count,
                                 const int32_t* best, int16_t* target) {
    const LineAddresses* lines = samples.lines.data();
    alignas(32) int32_t sums[chunkColumns][8];
    chunkLineSums(plan, lines, x0, count, best, sums);
    // the last group's spare lanes compute from zeros and are never stored
    for (int32_t i = count; i % 8 != 0; ++i)
        _mm256_store_si256(reinterpret_cast<__m256i*>(sums[i]), _mm256_setzero_si256());
    // lines weighed alike in every direction have the same totals: their
    // divisors are looked up once for the whole chunk
    const bool sameDivisors = plan.uniformLines != 0;
    const LineDivisors common = divisorsOf(plan, _mm256_setzero_si256());
    const int16_t* centreRedGreen = samples.centreRedGreen + 2 * x0;
    const int16_t* centreBlue = samples.centreBlue + 2 * x0;
    for (int32_t i = 0; i < count; i += 8) {
        __m256i rows[8];
        for (int p = 0; p < 8; ++p)
            rows[p] = _mm256_load_si256(reinterpret_cast<const __m256i*>(sums[i + p]));
        transpose(rows);
        Columns8 in;
        for (int c = 0; c < 3; ++c) {
            in.wide[c] = rows[c];
            in.narrow[c] = rows[4 + c];
        }
        loadCentres(centreRedGreen + 2 * i, centreBlue + 2 * i, in.centre);
        // the directions of spare lanes were chosen too: the kernels work on whole groups
        in.direction = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(best + i));
        __m256i out[3];
        finishEight(sameDivisors ? common : divisorsOf(plan, in.direction), in, out);
        if (i + 8 <= count) {
            storeEight(out, target + 3 * i);
            continue;
        }
        alignas(32) int32_t channel[3][8];
        for (int c = 0; c < 3; ++c)
            _mm256_store_si256(reinterpret_cast<__m256i*>(channel[c]), out[c]);
        for (int p = 0; i + p < count; ++p)
            for (int c = 0; c < 3; ++c)
                target[3 * (i + p) + c] = static_cast<int16_t>(channel[c][p]);
    }
}

#endif
