// The pair errors and the direction search of the wide vector forms, written
// once over a lane-traits type. Each form's own file defines its traits and
// includes this header inside a region compiled for its instructions: the
// functions below are made only there, for that form alone, and every form
// runs the same steps a vector's width apart.
//
// Lane by lane arithmetic is written with the compiler's vector types
// (WideLanes.h), which turn into the form's own instructions; a Lanes type
// gives what has no such spelling (LaneTraits.h, which checks it).
// Portable: no Windows header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

#include "engine/kernels/DirectionSearch.h"
#include "engine/kernels/wide/LaneTraits.h"
#include "engine/kernels/RowKernels.h"
#include "engine/kernels/wide/WideLanes.h"

// Made in a form's region, the form's own; unnamed besides, so that a copy
// compiled for one form's instructions never stands in for another's.
namespace {
namespace wideKernels {

using namespace wideLanes;

// Four groups of columns keep eight centres in registers: only x86-64 has the
// registers for that and the work besides.
#if defined(__x86_64__)
constexpr bool wideRegisterFile = true;
#else
constexpr bool wideRegisterFile = false;
#endif

// Pairs looked at together for each group of columns: the centre is loaded
// once for all of them.
constexpr size_t pairBlock = 64;

// Vectors of columns whose direction errors are summed side by side:
// independent sums keep the multiply-adds busy, and each term's weight and
// row of errors are looked up once for all of them; x86-64 has the registers
// for four with each vector's running choice (a whole chunk in AVX-512).
constexpr int searchVectors = wideRegisterFile ? 4 : 1;

// Squared distances of a vector of pixels from as many centres; blue's zero
// neighbour adds nothing. Centre minus sample: the load folds into the subtraction.
template <class Lanes>
typename Lanes::Int distances(const int16_t* redGreen, const int16_t* blue, typename Lanes::Int16 centreRedGreen,
                              typename Lanes::Int16 centreBlue) {
    using Int16 = typename Lanes::Int16;
    return Lanes::squareSums16(centreRedGreen - load<Int16>(redGreen)) +
           Lanes::squareSums16(centreBlue - load<Int16>(blue));
}

// The errors of `pairs` pairs for Groups vectors of columns from column x on,
// an even number of them: blue is compared in the plane of blue alone, its
// plus and minus samples side by side, so a load serves two vectors of columns.
template <class Lanes, int Groups>
void pairGroupsBlueAlone(const PairAddresses* pairAddresses, size_t pairs, const RowSamples& samples, int32_t x,
                         int32_t* out) {
    using Int = typename Lanes::Int;
    using Int16 = typename Lanes::Int16;
    constexpr int32_t columns = Lanes::columns;
    Int16 centreRg[Groups];
    Int16 centreB[Groups / 2];
    for (int g = 0; g < Groups; ++g)
        centreRg[g] = load<Int16>(samples.centreRedGreen + 2 * x + 2 * columns * g);
    for (int g = 0; g < Groups / 2; ++g)
        centreB[g] = load<Int16>(samples.centreBlueAlone + x + 2 * columns * g);
    for (size_t k = 0; k < pairs; ++k, out += chunkColumns) {
        const PairAddresses s = pairAddresses[k];
        for (int g = 0; g < Groups; g += 2) {
            Int blue[2];
            const int32_t blueAt = x + columns * g;
            Lanes::blueSquares(load<Int16>(s.plusBlueAlone + blueAt), load<Int16>(s.minusBlueAlone + blueAt),
                               centreB[g / 2], blue);
            for (int h = 0; h < 2; ++h) {
                const int32_t at = 2 * x + 2 * columns * (g + h);
                const Int plus = Lanes::squareSums16(centreRg[g + h] - load<Int16>(s.plusRedGreen + at));
                const Int minus = Lanes::squareSums16(centreRg[g + h] - load<Int16>(s.minusRedGreen + at));
                store(out + columns * (g + h), plus + minus + blue[h]);
            }
        }
    }
}

// The errors of `pairs` pairs for Groups vectors of columns from column x on
// (chunk column i): each pair's sample addresses are read once for all the groups.
template <class Lanes, int Groups>
void pairGroups(const PairAddresses* pairAddresses, size_t pairs, const RowSamples& samples, int32_t x, int32_t* out) {
    if constexpr (Lanes::blueAlone && Groups % 2 == 0) {
        pairGroupsBlueAlone<Lanes, Groups>(pairAddresses, pairs, samples, x, out);
        return;
    }
    using Int16 = typename Lanes::Int16;
    constexpr int32_t columns = Lanes::columns;
    Int16 centreRg[Groups];
    Int16 centreB[Groups];
    for (int g = 0; g < Groups; ++g) {
        centreRg[g] = load<Int16>(samples.centreRedGreen + 2 * x + 2 * columns * g);
        centreB[g] = load<Int16>(samples.centreBlue + 2 * x + 2 * columns * g);
    }
    for (size_t k = 0; k < pairs; ++k, out += chunkColumns) {
        // a copy: the stores below may alias anything, and would make the
        // addresses be read again for every group
        const PairAddresses s = pairAddresses[k];
        for (int g = 0; g < Groups; ++g) {
            const int32_t at = 2 * x + 2 * columns * g;
            store(out + columns * g,
                  distances<Lanes>(s.plusRedGreen + at, s.plusBlue + at, centreRg[g], centreB[g]) +
                      distances<Lanes>(s.minusRedGreen + at, s.minusBlue + at, centreRg[g], centreB[g]));
        }
    }
}

// A vector may run past `count` into the chunk's spare columns: the chunk's
// rows of errors and the window both have room for them.
template <class Lanes>
void pairErrors(const SmoothingPlan& plan, const RowSamples& samples, int32_t x0, int32_t count, int32_t* errors) {
    static_assert(laneTraits::complete<Lanes>());
    constexpr int32_t columns = Lanes::columns;
    for (size_t first = 0; first < plan.offsets.size(); first += pairBlock) {
        const size_t pairs = plan.offsets.size() - first < pairBlock ? plan.offsets.size() - first : pairBlock;
        const PairAddresses* pairAddresses = samples.pairs.data() + first;
        int32_t* out = errors + first * chunkColumns;
        int32_t i = 0;
        for (; wideRegisterFile && i + 3 * columns < count; i += 4 * columns)
            pairGroups<Lanes, 4>(pairAddresses, pairs, samples, x0 + i, out + i);
        for (; i + columns < count; i += 2 * columns)
            pairGroups<Lanes, 2>(pairAddresses, pairs, samples, x0 + i, out + i);
        for (; i < count; i += columns)
            pairGroups<Lanes, 1>(pairAddresses, pairs, samples, x0 + i, out + i);
    }
}

// Direction d's error for Count vectors of columns, summed in floats.
template <class Lanes, int Count>
void roughError(const SmoothingPlan& plan, const int32_t* errors, int d, typename Lanes::Float sums[Count]) {
    using Float = typename Lanes::Float;
    for (int v = 0; v < Count; ++v)
        sums[v] = Float{};
    for (int32_t t = plan.termStart[d]; t < plan.termStart[d + 1]; ++t) {
        const Float weight = splat<Float>(plan.terms[t].roughWeight);
        // a pair index is never negative: widened without a sign
        const int32_t* column = errors + static_cast<uint32_t>(plan.terms[t].offset) * size_t{chunkColumns};
        for (int v = 0; v < Count; ++v) {
            const Float error = __builtin_convertvector(load<typename Lanes::Int>(column + Lanes::columns * v), Float);
            sums[v] = Lanes::multiplyAdd(weight, error, sums[v]);
        }
    }
}

// The running choice of a vector of columns as directions come in: the least
// and the second least float sum so far, and the first direction reaching
// the least.
template <class Lanes>
struct Leaders {
    typename Lanes::Float least;
    typename Lanes::Float second;
    typename Lanes::Int chosen;
};

template <class Lanes>
Leaders<Lanes> noLeaders() {
    using Float = typename Lanes::Float;
    const Float none = splat<Float>(std::numeric_limits<float>::infinity());
    return {none, none, typename Lanes::Int{}};
}

template <class Lanes>
void admit(Leaders<Lanes>& leaders, typename Lanes::Float sum, int d) {
    using Int = typename Lanes::Int;
    const Int lower = sum < leaders.least;
    leaders.chosen = Lanes::select(lower, splat<Int>(d), leaders.chosen);
    const typename Lanes::Float runnerUp = sum < leaders.least ? leaders.least : sum;
    leaders.second = runnerUp < leaders.second ? runnerUp : leaders.second;
    leaders.least = sum < leaders.least ? sum : leaders.least;
}

// The choice for the vector of columns from i on. Where no second direction
// comes near the least sum, the first direction reaching it is the exact
// choice; where the least sum is 0, it is exact as well (the lowest direction
// reaching it wins); any other column is summed again exactly, by
// exactChoice(column).
template <class Lanes, class ExactChoice>
void settle(const Leaders<Lanes>& leaders, int32_t i, int32_t* best, ExactChoice exactChoice) {
    using Int = typename Lanes::Int;
    store(best + i, leaders.chosen);
    const Int unclearLanes = (leaders.second <= leaders.least * nearTie) & (leaders.least > 0.0f);
    for (unsigned unclear = Lanes::laneBits(unclearLanes); unclear != 0; unclear &= unclear - 1) {
        const int32_t column = i + __builtin_ctz(unclear);
        best[column] = exactChoice(column);
    }
}

// Count vectors of columns from i on.
template <class Lanes, int Count>
void bestOf(const SmoothingPlan& plan, const int32_t* errors, int32_t i, int32_t* best) {
    Leaders<Lanes> leaders[Count];
    for (int v = 0; v < Count; ++v)
        leaders[v] = noLeaders<Lanes>();
    for (int d = 0; d < kernelDirections; ++d) {
        // a repeated direction loses every tie with the one it repeats
        if (plan.repeats[d])
            continue;
        typename Lanes::Float sums[Count];
        roughError<Lanes, Count>(plan, errors + i, d, sums);
        for (int v = 0; v < Count; ++v)
            admit<Lanes>(leaders[v], sums[v], d);
    }
    for (int v = 0; v < Count; ++v)
        settle<Lanes>(leaders[v], i + Lanes::columns * v, best,
                      [&](int32_t column) { return exactBestDirection(plan, errors, column); });
}

// Columns from i on, Count vectors at a time while they last, then half as many.
template <class Lanes, int Count>
void bestDirectionsFrom(const SmoothingPlan& plan, const int32_t* errors, int32_t i, int32_t count, int32_t* best) {
    constexpr int32_t columns = Lanes::columns;
    for (; i + (Count - 1) * columns < count; i += Count * columns)
        bestOf<Lanes, Count>(plan, errors, i, best);
    if constexpr (Count > 1)
        bestDirectionsFrom<Lanes, Count / 2>(plan, errors, i, count, best);
}

template <class Lanes>
void bestDirections(const SmoothingPlan& plan, const int32_t* errors, int32_t count, int32_t* best) {
    static_assert(laneTraits::complete<Lanes>());
    bestDirectionsFrom<Lanes, searchVectors>(plan, errors, 0, count, best);
}

}  // namespace wideKernels
}  // namespace
