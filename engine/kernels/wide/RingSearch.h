// The wide forms' direction search for tables of a ring count known when the
// program is compiled (RingSchedule.h): each distinct pair of samples is
// compared with the centre once, in registers, and its error goes straight
// into the float sums of the directions that weigh it, one register a
// direction. No pair error passes through memory. Where the float sums cannot
// tell the least exactly, the column is summed again in integers from its
// samples.
// Written once over a lane-traits type and included, like WideKernels.h,
// inside a region compiled for one form's instructions.
// Portable: no Windows header.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "engine/kernels/DirectionSearch.h"
#include "engine/kernels/wide/FormsByCount.h"
#include "engine/kernels/wide/LaneTraits.h"
#include "engine/layout/RingSchedule.h"
#include "engine/kernels/RowKernels.h"
#include "engine/kernels/wide/WideKernels.h"
#include "engine/kernels/wide/WideLanes.h"

namespace {
namespace ringSearch {

using namespace wideLanes;

// Direction sums held at once: sixteen of 512 bits leave AVX-512's 32
// registers room for the work; AVX2's sixteen hold half as many, and the
// pairs that both halves weigh are read twice.
template <class Lanes>
constexpr int directionsAtOnce = Lanes::columns >= 16 ? 16 : 8;

// A group of directions is Count of them from First on, round the half turn:
// direction d is the group's (d - First) mod 16th.
constexpr int placeIn(int direction, int first) {
    return (direction - first + kernelDirections) % kernelDirections;
}

// Whether a pair has a term in the group.
constexpr bool usedIn(const RingSchedule& schedule, int pair, int first, int count) {
    const ScheduledPair& p = schedule.pairs[pair];
    for (int u = p.firstUse; u < p.firstUse + p.useCount; ++u)
        if (placeIn(schedule.uses[u].direction, first) < count)
            return true;
    return false;
}

// The terms' float weights, as the form reads them best: eight lanes straight
// from memory, or one value broadcast within the multiply-add.
struct TermWeights {
    const ErrorTerm* terms;
    const EightWeights* eightWeights;

    template <class Lanes>
    typename Lanes::Float weight(int term) const {
        using Float = typename Lanes::Float;
        if constexpr (sizeof(Float) == sizeof(EightWeights))
            return load<Float>(eightWeights[term].lanes);
        else
            return splat<Float>(terms[term].roughWeight);
    }
};

// The window's row tables, index dy for the row dy away from the centre's.
struct WindowRows {
    const int16_t* const* redGreen;
    const int16_t* const* blue;
};

// The four rows a row step reads: the plus and the minus sample's, red and
// green, and blue; and the vector's first column in values. Held apart, the
// column is each load's index and a pair's column step its displacement.
struct RowsOfStep {
    const int16_t* redGreenPlus;
    const int16_t* redGreenMinus;
    const int16_t* bluePlus;
    const int16_t* blueMinus;
    ptrdiff_t column;
};

// The centre of a vector of columns, as its pairs are compared with it: red
// and green, and blue twice in each 32-bit lane.
template <class Lanes>
struct Centre {
    typename Lanes::Int16 redGreen;
    typename Lanes::Int16 blueTwice;
};

// Both samples' squared distances from the centre, summed. Blue of the minus
// sample is read one value early, where the zero beside the pixel before it
// comes first: each lane then holds the plus sample's blue beside the minus
// sample's, and one multiply-add squares and sums both differences.
template <class Lanes, int Dx>
typename Lanes::Int pairError(const RowsOfStep& rows, const Centre<Lanes>& centre) {
    using Int16 = typename Lanes::Int16;
    const ptrdiff_t plus = rows.column + 2 * Dx;
    const ptrdiff_t minus = rows.column - 2 * Dx;
    typename Lanes::Int sum = Lanes::squareSums16(centre.redGreen - load<Int16>(rows.redGreenPlus + plus));
    sum = Lanes::addSquareSums16(sum, centre.redGreen - load<Int16>(rows.redGreenMinus + minus));
    const Int16 blues = load<Int16>(rows.bluePlus + plus) + load<Int16>(rows.blueMinus + minus - 1);
    return Lanes::addSquareSums16(sum, centre.blueTwice - blues);
}

template <class Lanes, int First, int Count, int Direction, int Term>
inline void addUse(const TermWeights& terms, typename Lanes::Float error, typename Lanes::Float (&sums)[Count]) {
    constexpr int place = placeIn(Direction, First);
    if constexpr (place < Count)
        sums[place] = Lanes::multiplyAdd(terms.weight<Lanes>(Term), error, sums[place]);
}

template <class Lanes, int Rings, int First, int Count, int Pair, size_t... U>
inline void addUses(const TermWeights& terms, typename Lanes::Float error, typename Lanes::Float (&sums)[Count],
                    std::index_sequence<U...>) {
    constexpr const RingSchedule& schedule = ringSchedule<Rings>;
    constexpr int firstUse = schedule.pairs[Pair].firstUse;
    (addUse<Lanes, First, Count, schedule.uses[firstUse + U].direction, schedule.uses[firstUse + U].term>(terms, error,
                                                                                                          sums),
     ...);
}

template <class Lanes, int Rings, int First, int Count, int Pair>
inline void addPair(const TermWeights& terms, const WindowRows& rows, RowsOfStep& step, int32_t x,
                    const Centre<Lanes>& centre, typename Lanes::Float (&sums)[Count]) {
    using Float = typename Lanes::Float;
    constexpr const RingSchedule& schedule = ringSchedule<Rings>;
    constexpr ScheduledPair pair = schedule.pairs[Pair];
    if constexpr (usedIn(schedule, Pair, First, Count)) {
        constexpr int dy = pair.step.dy;
        // the rows are read where a row step's pairs begin, and held only
        // through them: read all at once, they would crowd the registers; and
        // a column seen anew there keeps GCC from holding an index register
        // for each column step
        if constexpr (Pair == 0 || schedule.pairs[Pair - 1].step.dy != dy ||
                      !usedIn(schedule, Pair - 1, First, Count)) {
            step = {rows.redGreen[dy], rows.redGreen[-dy], rows.blue[dy], rows.blue[-dy],
                    2 * static_cast<ptrdiff_t>(x)};
            asm(""
                : "+r"(step.redGreenPlus), "+r"(step.redGreenMinus), "+r"(step.bluePlus), "+r"(step.blueMinus),
                  "+r"(step.column));
        }
        const Float error = __builtin_convertvector((pairError<Lanes, pair.step.dx>(step, centre)), Float);
        addUses<Lanes, Rings, First, Count, Pair>(terms, error, sums, std::make_index_sequence<pair.useCount>());
    }
}

template <class Lanes, int Rings, int First, int Count, size_t... P>
inline void sumPairs(const TermWeights& terms, const WindowRows& rows, int32_t x, const Centre<Lanes>& centre,
                     typename Lanes::Float (&sums)[Count], std::index_sequence<P...>) {
    RowsOfStep step = {};
    (addPair<Lanes, Rings, First, Count, int(P)>(terms, rows, step, x, centre, sums), ...);
}

// The float sums of the group's directions for a vector of columns.
template <class Lanes, int Rings, int First, int Count>
inline void sumGroup(const TermWeights& terms, const RowSamples& samples, int32_t x, const Centre<Lanes>& centre,
                     typename Lanes::Float (&sums)[Count]) {
    // the rows' addresses are read again for each vector and group: held
    // across the loop, they would crowd every other value out of the registers
    WindowRows rows = {samples.redGreenRows, samples.blueRows};
    asm("" : "+r"(rows.redGreen), "+r"(rows.blue));
    sumPairs<Lanes, Rings, First, Count>(terms, rows, x, centre, sums,
                                         std::make_index_sequence<ringSchedule<Rings>.pairCount>());
}

// The running choice of directions Direction up to End, admitted one after
// another in their order, from the sums of the group from GroupFirst on. The
// first direction admitted is the choice as it stands, with no second yet.
template <class Lanes, int Rings, int GroupFirst, int Count, int End, int Direction, bool Empty>
inline void admitInOrder(wideKernels::Leaders<Lanes>& leaders, const typename Lanes::Float (&sums)[Count]) {
    if constexpr (Direction < End) {
        // a repeated direction loses every tie with the one it repeats
        constexpr bool admitted = !ringSchedule<Rings>.repeats[Direction];
        const typename Lanes::Float sum = sums[placeIn(Direction, GroupFirst)];
        if constexpr (admitted && Empty)
            leaders = {sum, wideKernels::noLeaders<Lanes>().second, splat<typename Lanes::Int>(Direction)};
        else if constexpr (admitted)
            wideKernels::admit<Lanes>(leaders, sum, Direction);
        admitInOrder<Lanes, Rings, GroupFirst, Count, End, Direction + 1, Empty && !admitted>(leaders, sums);
    }
}

// The choice among two runs of directions, `lower` holding the lower ones:
// it wins a tie, and the second least is the larger least or either second.
template <class Lanes>
inline wideKernels::Leaders<Lanes> merged(const wideKernels::Leaders<Lanes>& lower,
                                          const wideKernels::Leaders<Lanes>& higher) {
    using Float = typename Lanes::Float;
    const typename Lanes::Int higherWins = higher.least < lower.least;
    const Float least = higher.least < lower.least ? higher.least : lower.least;
    const Float runnerUp = higher.least < lower.least ? lower.least : higher.least;
    const Float second = lower.second < higher.second ? lower.second : higher.second;
    return {least, runnerUp < second ? runnerUp : second, Lanes::select(higherWins, higher.chosen, lower.chosen)};
}

// The choice among directions Low up to End, all in the group from
// GroupFirst on, as a tree of runs of four: admitting sixteen one after
// another would make each comparison wait for the one before.
template <class Lanes, int Rings, int GroupFirst, int Count, int Low, int End>
inline wideKernels::Leaders<Lanes> leadersOf(const typename Lanes::Float (&sums)[Count]) {
    if constexpr (End - Low <= 4) {
        wideKernels::Leaders<Lanes> leaders = wideKernels::noLeaders<Lanes>();
        admitInOrder<Lanes, Rings, GroupFirst, Count, End, Low, true>(leaders, sums);
        return leaders;
    } else {
        constexpr int middle = (Low + End) / 2;
        return merged<Lanes>(leadersOf<Lanes, Rings, GroupFirst, Count, Low, middle>(sums),
                             leadersOf<Lanes, Rings, GroupFirst, Count, middle, End>(sums));
    }
}

// The choice among all directions for a vector of columns. Where the form
// holds eight sums at once, the directions near the vertical (12 to 3) are
// summed apart from those near the horizontal (4 to 11): fewer pairs serve
// both groups than with 0 to 7 and 8 to 15.
template <class Lanes, int Rings>
inline wideKernels::Leaders<Lanes> searchDirections(const TermWeights& terms, const RowSamples& samples, int32_t x,
                                                    const Centre<Lanes>& centre) {
    using Float = typename Lanes::Float;
    if constexpr (directionsAtOnce<Lanes> == kernelDirections) {
        Float sums[kernelDirections] = {};
        sumGroup<Lanes, Rings, 0, kernelDirections>(terms, samples, x, centre, sums);
        return leadersOf<Lanes, Rings, 0, kernelDirections, 0, kernelDirections>(sums);
    } else {
        static_assert(directionsAtOnce<Lanes> == 8);
        Float vertical[8] = {};
        sumGroup<Lanes, Rings, 12, 8>(terms, samples, x, centre, vertical);
        const wideKernels::Leaders<Lanes> low = leadersOf<Lanes, Rings, 12, 8, 0, 4>(vertical);
        const wideKernels::Leaders<Lanes> high = leadersOf<Lanes, Rings, 12, 8, 12, 16>(vertical);
        Float horizontal[8] = {};
        sumGroup<Lanes, Rings, 4, 8>(terms, samples, x, centre, horizontal);
        const wideKernels::Leaders<Lanes> middle = leadersOf<Lanes, Rings, 4, 8, 4, 12>(horizontal);
        return merged<Lanes>(merged<Lanes>(low, middle), high);
    }
}

// A function of its own for each ring count: each is large, and made whole.
template <class Lanes, int Rings>
__attribute__((flatten, noinline)) void bestDirectionsOf(const SmoothingPlan& plan, const RowSamples& samples,
                                                         int32_t x0, int32_t count, int32_t* best) {
    static_assert(laneTraits::complete<Lanes>());
    using Int16 = typename Lanes::Int16;
    constexpr int32_t columns = Lanes::columns;
    const TermWeights terms = {plan.terms.data(), plan.eightWeights.data()};
    for (int32_t i = 0; i < count; i += columns) {
        const int32_t x = x0 + i;
        // blue and zero, and zero and blue, added
        const Centre<Lanes> centre = {load<Int16>(samples.redGreenRows[0] + 2 * x),
                                      load<Int16>(samples.blueRows[0] + 2 * x) +
                                          load<Int16>(samples.blueRows[0] + 2 * x - 1)};
        const wideKernels::Leaders<Lanes> leaders = searchDirections<Lanes, Rings>(terms, samples, x, centre);
        wideKernels::settle<Lanes>(leaders, i, best,
                                   [&](int32_t column) { return exactBestDirectionAt(plan, samples, x0 + column); });
    }
}

// The search made for each ring count.
template <class Lanes>
struct SearchFor {
    template <int Rings>
    static void run(const SmoothingPlan& plan, const RowSamples& samples, int32_t x0, int32_t count, int32_t* best) {
        bestDirectionsOf<Lanes, Rings>(plan, samples, x0, count, best);
    }
};

// best[i] = the direction of least error at chunk column i below count (a
// multiple of kernelGroup; a vector may run on into the chunk's spare
// columns), for a plan laid out as the kernel table makes one of
// plan.fixedRings rings (never 0 here).
template <class Lanes>
void bestDirections(const SmoothingPlan& plan, const RowSamples& samples, int32_t x0, int32_t count, int32_t* best) {
    formsByCount::runFor<SearchFor<Lanes>, fewestRings, mostRings>(plan.fixedRings, plan, samples, x0, count, best);
}

// Only x86-64 has the registers for a vector's direction sums beside the work.
template <class Lanes>
constexpr BestDirectionsFromSamples fromSamples() {
    if constexpr (wideKernels::wideRegisterFile)
        return bestDirections<Lanes>;
    else
        return nullptr;
}

}  // namespace ringSearch
}  // namespace
