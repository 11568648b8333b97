// The line means, their blend and the damping of a darkening for the wide
// forms, a vector of columns at once in 32-bit integers, written once over
// the lane traits (LaneTraits.h). The line sums come from the AVX2 gather
// that both forms share, or from the form's own.
// Every value below stays a non-negative integer under 2^26: work values are
// at most 4080 and the blends' weights at most 12288.
// Portable: no Windows header.
#pragma once

#include <cstdint>

#include "engine/kernels/avx2/Avx2LineSums.h"
#include "engine/kernels/wide/FormsByCount.h"
#include "engine/kernels/wide/LaneTraits.h"
#include "engine/pixels/PixelBlend.h"
#include "engine/kernels/RowKernels.h"
#include "engine/kernels/wide/WideLanes.h"

namespace {
namespace wideFinish {

using namespace wideLanes;

// The divisors of the wide and the narrow line sums of a vector of columns,
// with their reciprocals.
template <class Lanes>
struct Divisors {
    typename Lanes::Int wide;
    typename Lanes::Int narrow;
    typename Lanes::Float wideReciprocal;
    typename Lanes::Float narrowReciprocal;
};

// The divisors of the columns' directions.
template <class Lanes>
Divisors<Lanes> divisorsOf(const SmoothingPlan& plan, typename Lanes::Int direction) {
    using Float = typename Lanes::Float;
    // the reciprocals' bits are looked up as integers
    const auto bits = [](const float* table) { return reinterpret_cast<const int32_t*>(table); };
    return {Lanes::lookup16(plan.wideDivisorValue, direction), Lanes::lookup16(plan.narrowDivisorValue, direction),
            Float(Lanes::lookup16(bits(plan.wideRoughReciprocal), direction)),
            Float(Lanes::lookup16(bits(plan.narrowRoughReciprocal), direction))};
}

// The divisors of direction 0 in every lane: those of every direction when
// lines are weighed alike in all of them.
template <class Lanes>
Divisors<Lanes> commonDivisors(const SmoothingPlan& plan) {
    using Int = typename Lanes::Int;
    using Float = typename Lanes::Float;
    return {splat<Int>(plan.wideDivisorValue[0]), splat<Int>(plan.narrowDivisorValue[0]),
            splat<Float>(plan.wideRoughReciprocal[0]), splat<Float>(plan.narrowRoughReciprocal[0])};
}

// floor(n / d), lane by lane, for n >= 0 and quotients up to 4080. The float
// product n * (1 / d) is off by less than 0.001; 0.002 below it, truncated,
// is the quotient or one less, and the remainder tells which.
template <class Lanes>
typename Lanes::Int quotient(typename Lanes::Int n, typename Lanes::Int divisor, typename Lanes::Float reciprocal) {
    using Int = typename Lanes::Int;
    using Float = typename Lanes::Float;
    const Float below = Lanes::multiplyAdd(__builtin_convertvector(n, Float), reciprocal, splat<Float>(-0.002f));
    const Int q = __builtin_convertvector(below, Int);
    // a true comparison lane is -1: subtracting it adds one
    return q - (n - q * divisor > divisor - 1);
}

// floor(n / 12288) for n < 2^26: a shift by 12, then a third as a
// multiplication exact below 2^17.
template <class Lanes>
typename Lanes::Int perUnit(typename Lanes::Int n) {
    return ((n >> 12) * 43691) >> 17;
}

template <class Lanes>
typename Lanes::Int clampTo(typename Lanes::Int v, int32_t low, int32_t high) {
    using Int = typename Lanes::Int;
    const Int lowest = splat<Int>(low);
    const Int highest = splat<Int>(high);
    v = v < lowest ? lowest : v;
    return v > highest ? highest : v;
}

// (a * weight + b * (unit - weight)) / unit.
template <class Lanes>
typename Lanes::Int blend(typename Lanes::Int a, typename Lanes::Int b, typename Lanes::Int weight) {
    return perUnit<Lanes>(a * weight + b * (blendUnit - weight));
}

template <class Lanes>
typename Lanes::Int squaredDistance(const typename Lanes::Int a[3], const typename Lanes::Int b[3]) {
    typename Lanes::Int sum = {};
    for (int c = 0; c < 3; ++c) {
        const typename Lanes::Int d = a[c] - b[c];
        sum += d * d;
    }
    return sum;
}

// Red, green and blue of a vector of pixels of a window row as 32-bit lanes.
template <class Lanes>
void loadCentres(const int16_t* redGreen, const int16_t* blue, typename Lanes::Int centre[3]) {
    using Int = typename Lanes::Int;
    const Int rg = load<Int>(redGreen);
    centre[0] = (rg << 16) >> 16;
    centre[1] = rg >> 16;
    // blue's neighbour is zero: the pair is blue as a 32-bit value
    centre[2] = load<Int>(blue);
}

// The operator's last steps for a vector of columns: both means, their blend,
// and the damping of a darkening.
template <class Lanes>
void finishLanes(const Divisors<Lanes>& divisors, const typename Lanes::Int wide[3],
                 const typename Lanes::Int narrow[3], const typename Lanes::Int centre[3], typename Lanes::Int out[3]) {
    using Int = typename Lanes::Int;
    using Unsigned = typename Lanes::Unsigned;
    Int a[3];
    Int b[3];
    for (int c = 0; c < 3; ++c) {
        a[c] = quotient<Lanes>(wide[c], divisors.wide, divisors.wideReciprocal);
        b[c] = quotient<Lanes>(narrow[c], divisors.narrow, divisors.narrowReciprocal);
    }
    const Int alpha = clampTo<Lanes>(blendUnit - squaredDistance<Lanes>(a, b), 0, blendUnit);
    Int r[3];
    for (int c = 0; c < 3; ++c)
        r[c] = blend<Lanes>(a[c], b[c], alpha);
    const Int brighter = r[0] + r[1] + r[2] > centre[0] + centre[1] + centre[2];
    // from 20 x 8192 on the damping is at its floor anyway; below, a fifth of a
    // quarter is exact as a multiplication in 32 unsigned bits
    Int distance = squaredDistance<Lanes>(centre, r);
    distance = distance < 20 * 8192 ? distance : splat<Int>(20 * 8192);
    const Int twentieth = Int((Unsigned(distance >> 2) * 52429u) >> 18);
    const Int damped = clampTo<Lanes>(blendUnit - twentieth, minimumDarkening, blendUnit);
    // a brighter result is taken whole: a full unit gives R itself
    const Int gamma = brighter ? splat<Int>(blendUnit) : damped;
    for (int c = 0; c < 3; ++c)
        out[c] = blend<Lanes>(r[c], centre[c], gamma);
}

// A vector of finished pixels from chunk column i on, those below count.
template <class Lanes>
void storeLanes(const typename Lanes::Int out[3], int32_t i, int32_t count, int16_t* target) {
    constexpr int32_t columns = Lanes::columns;
    if (i + columns <= count) {
        Lanes::storePixels(out, target + 3 * i);
        return;
    }
    alignas(64) int32_t channel[3][columns];
    for (int c = 0; c < 3; ++c)
        store(channel[c], out[c]);
    for (int p = 0; i + p < count; ++p)
        for (int c = 0; c < 3; ++c)
            target[3 * (i + p) + c] = static_cast<int16_t>(channel[c][p]);
}

// Smooths chunk columns 0 to count - 1 along their best lines of Lines
// entries, weighed alike in every direction, with the form's own gather.
// Everything it calls is made part of it: a vector of columns handed to a
// function of its own would pass through memory.
template <class Lanes, int Lines>
__attribute__((flatten)) void finishGathered(const SmoothingPlan& plan, const RowSamples& samples, int32_t x0,
                                             int32_t count, const int32_t* best, int16_t* target) {
    using Int = typename Lanes::Int;
    const typename Lanes::template LineGather<Lines> gather(plan);
    const Divisors<Lanes> common = commonDivisors<Lanes>(plan);
    const int16_t* centreRedGreen = samples.centreRedGreen + 2 * x0;
    const int16_t* centreBlue = samples.centreBlue + 2 * x0;
    // the directions of spare lanes were chosen too, and the window has room
    // for their samples
    for (int32_t i = 0; i < count; i += Lanes::columns) {
        Int wide[3];
        Int narrow[3];
        gather.sums(samples.lines.data(), x0 + i, best + i, wide, narrow);
        Int centre[3];
        loadCentres<Lanes>(centreRedGreen + 2 * i, centreBlue + 2 * i, centre);
        Int out[3];
        finishLanes<Lanes>(common, wide, narrow, centre, out);
        storeLanes<Lanes>(out, i, count, target);
    }
}

// The gathered finish made for each line count.
template <class Lanes>
struct GatheredFinish {
    template <int Lines>
    static void run(const SmoothingPlan& plan, const RowSamples& samples, int32_t x0, int32_t count,
                    const int32_t* best, int16_t* target) {
        finishGathered<Lanes, Lines>(plan, samples, x0, count, best, target);
    }
};

// Smooths chunk columns 0 to count - 1 along their best lines into target.
template <class Lanes>
void finishColumns(const SmoothingPlan& plan, const RowSamples& samples, int32_t x0, int32_t count, const int32_t* best,
                   int16_t* target) {
    static_assert(laneTraits::complete<Lanes>());
    using Int = typename Lanes::Int;
    constexpr int32_t columns = Lanes::columns;
    if constexpr (Lanes::gathersLines) {
        using namespace formsByCount;
        if (runFor<GatheredFinish<Lanes>, fewestLines, mostLines>(plan.uniformLines, plan, samples, x0, count, best,
                                                                  target))
            return;
    }
    alignas(64) int32_t sums[chunkColumns][8];
    avx2LineSums::chunkLineSums(plan, samples.lines.data(), x0, count, best, sums);
    // the last vector's spare lanes compute from zeros and are never stored
    for (int32_t i = count; i % columns != 0; ++i) {
        for (int c = 0; c < 8; ++c)
            sums[i][c] = 0;
    }
    // lines weighed alike in every direction have the same totals: their
    // divisors are looked up once for the whole chunk
    const bool sameDivisors = plan.uniformLines != 0;
    const Divisors<Lanes> common = commonDivisors<Lanes>(plan);
    const int16_t* centreRedGreen = samples.centreRedGreen + 2 * x0;
    const int16_t* centreBlue = samples.centreBlue + 2 * x0;
    for (int32_t i = 0; i < count; i += columns) {
        Int wide[3];
        Int narrow[3];
        Lanes::channels(sums + i, wide, narrow);
        Int centre[3];
        loadCentres<Lanes>(centreRedGreen + 2 * i, centreBlue + 2 * i, centre);
        // the directions of spare lanes were chosen too: the kernels work on
        // whole vectors (and a chunk's choices have room for a whole last one)
        Int out[3];
        finishLanes<Lanes>(sameDivisors ? common : divisorsOf<Lanes>(plan, load<Int>(best + i)), wide, narrow, centre,
                           out);
        storeLanes<Lanes>(out, i, count, target);
    }
}

}  // namespace wideFinish
}  // namespace
