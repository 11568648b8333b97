// The kernel table's sample steps ring by ring, and what follows from them for
// a table of N rings: each direction's error terms, every distinct pair of
// samples, and which terms weigh each pair. All of it is known when the
// program is compiled, so that a kernel made for N rings keeps every
// direction's error in a register of its own and reads each pair once.
// Portable: no Windows header.
#pragma once

#include <cstdint>

#include "engine/layout/KernelSize.h"

struct RingStep {
    int8_t dy;
    int8_t dx;
};

// The rings a table has for the packed radius: 3 (radius 0) to 12 (radius
// 127); entries fill rings 1 to N - 1.
constexpr int fewestRings = 3;
constexpr int mostRings = 12;

// Ring i's step in direction j (row i - 1, column j): i cos(j pi / 16) and
// i sin(j pi / 16), each truncated toward zero, as the kernel table makes them.
// clang-format off
constexpr RingStep ringSteps[mostRings - 1][kernelDirections] = {
    {{1, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
    {{2, 0}, {1, 0}, {1, 0}, {1, 1}, {1, 1}, {1, 1}, {0, 1}, {0, 1}, {0, 2}, {0, 1}, {0, 1}, {-1, 1}, {-1, 1}, {-1, 1}, {-1, 0}, {-1, 0}},
    {{3, 0}, {2, 0}, {2, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 2}, {0, 2}, {0, 3}, {0, 2}, {-1, 2}, {-1, 2}, {-2, 2}, {-2, 1}, {-2, 1}, {-2, 0}},
    {{4, 0}, {3, 0}, {3, 1}, {3, 2}, {2, 2}, {2, 3}, {1, 3}, {0, 3}, {0, 4}, {0, 3}, {-1, 3}, {-2, 3}, {-2, 2}, {-3, 2}, {-3, 1}, {-3, 0}},
    {{5, 0}, {4, 0}, {4, 1}, {4, 2}, {3, 3}, {2, 4}, {1, 4}, {0, 4}, {0, 5}, {0, 4}, {-1, 4}, {-2, 4}, {-3, 3}, {-4, 2}, {-4, 1}, {-4, 0}},
    {{6, 0}, {5, 1}, {5, 2}, {4, 3}, {4, 4}, {3, 4}, {2, 5}, {1, 5}, {0, 6}, {-1, 5}, {-2, 5}, {-3, 4}, {-4, 4}, {-4, 3}, {-5, 2}, {-5, 1}},
    {{7, 0}, {6, 1}, {6, 2}, {5, 3}, {4, 4}, {3, 5}, {2, 6}, {1, 6}, {0, 7}, {-1, 6}, {-2, 6}, {-3, 5}, {-4, 4}, {-5, 3}, {-6, 2}, {-6, 1}},
    {{8, 0}, {7, 1}, {7, 3}, {6, 4}, {5, 5}, {4, 6}, {3, 7}, {1, 7}, {0, 8}, {-1, 7}, {-3, 7}, {-4, 6}, {-5, 5}, {-6, 4}, {-7, 3}, {-7, 1}},
    {{9, 0}, {8, 1}, {8, 3}, {7, 5}, {6, 6}, {5, 7}, {3, 8}, {1, 8}, {0, 9}, {-1, 8}, {-3, 8}, {-5, 7}, {-6, 6}, {-7, 5}, {-8, 3}, {-8, 1}},
    {{10, 0}, {9, 1}, {9, 3}, {8, 5}, {7, 7}, {5, 8}, {3, 9}, {1, 9}, {0, 10}, {-1, 9}, {-3, 9}, {-5, 8}, {-7, 7}, {-8, 5}, {-9, 3}, {-9, 1}},
    {{11, 0}, {10, 2}, {10, 4}, {9, 6}, {7, 7}, {6, 9}, {4, 10}, {2, 10}, {0, 11}, {-2, 10}, {-4, 10}, {-6, 9}, {-7, 7}, {-9, 6}, {-10, 4}, {-10, 2}},
};
// clang-format on

constexpr int scheduleCapacity = (mostRings - 1) * kernelDirections;

// One term of a pair: the direction it adds to, and its place among all the
// directions' terms (as the smoothing plan numbers them).
struct ScheduledUse {
    int16_t direction;
    int16_t term;
};

// A distinct pair of samples and its terms, uses[firstUse] onward.
struct ScheduledPair {
    RingStep step;
    int16_t firstUse;
    int16_t useCount;
};

struct RingSchedule {
    // Direction d's terms, in the order the smoothing plan keeps them: a
    // step's first ring first, a step met again on a later ring adding to it.
    int termCount = 0;
    int termStart[kernelDirections + 1] = {};
    RingStep terms[scheduleCapacity] = {};
    // Directions whose terms are a lower direction's: never the exact choice.
    bool repeats[kernelDirections] = {};
    // The pairs of the directions not repeated, by row step and then column step.
    int pairCount = 0;
    ScheduledPair pairs[scheduleCapacity] = {};
    int useCount = 0;
    ScheduledUse uses[scheduleCapacity] = {};
};

namespace ringScheduling {

// A pair and its mirror image are the same two samples; this is the form kept.
constexpr RingStep canonical(RingStep s) {
    if (s.dy < 0 || (s.dy == 0 && s.dx < 0))
        return {static_cast<int8_t>(-s.dy), static_cast<int8_t>(-s.dx)};
    return s;
}

constexpr bool same(RingStep a, RingStep b) {
    return a.dy == b.dy && a.dx == b.dx;
}

constexpr bool before(RingStep a, RingStep b) {
    return a.dy < b.dy || (a.dy == b.dy && a.dx < b.dx);
}

constexpr bool hasTerm(const RingSchedule& s, int d, RingStep step) {
    for (int t = s.termStart[d]; t < s.termStart[d + 1]; ++t)
        if (same(s.terms[t], step))
            return true;
    return false;
}

constexpr bool sameTerms(const RingSchedule& s, int a, int b) {
    if (s.termStart[a + 1] - s.termStart[a] != s.termStart[b + 1] - s.termStart[b])
        return false;
    for (int t = s.termStart[b]; t < s.termStart[b + 1]; ++t)
        if (!hasTerm(s, a, s.terms[t]))
            return false;
    return true;
}

constexpr bool hasPair(const RingSchedule& s, RingStep step) {
    for (int p = 0; p < s.pairCount; ++p)
        if (same(s.pairs[p].step, step))
            return true;
    return false;
}

}  // namespace ringScheduling

constexpr RingSchedule ringScheduleOf(int rings) {
    using namespace ringScheduling;
    RingSchedule s;
    for (int d = 0; d < kernelDirections; ++d) {
        s.termStart[d] = s.termCount;
        for (int i = 1; i < rings; ++i) {
            const RingStep step = canonical(ringSteps[i - 1][d]);
            // a sample on the centre itself differs from it by nothing
            if ((step.dy != 0 || step.dx != 0) && !hasTerm(s, d, step)) {
                s.terms[s.termCount] = step;
                s.termStart[d + 1] = ++s.termCount;
            }
        }
        s.termStart[d + 1] = s.termCount;
    }
    for (int d = 1; d < kernelDirections; ++d)
        for (int lower = 0; lower < d && !s.repeats[d]; ++lower)
            s.repeats[d] = !s.repeats[lower] && sameTerms(s, lower, d);
    // the distinct steps, sorted as they come in
    for (int d = 0; d < kernelDirections; ++d) {
        for (int t = s.termStart[d]; t < s.termStart[d + 1] && !s.repeats[d]; ++t) {
            if (hasPair(s, s.terms[t]))
                continue;
            int at = s.pairCount++;
            for (; at > 0 && before(s.terms[t], s.pairs[at - 1].step); --at)
                s.pairs[at] = s.pairs[at - 1];
            s.pairs[at] = {s.terms[t], 0, 0};
        }
    }
    for (int p = 0; p < s.pairCount; ++p) {
        s.pairs[p].firstUse = static_cast<int16_t>(s.useCount);
        for (int d = 0; d < kernelDirections; ++d) {
            for (int t = s.termStart[d]; t < s.termStart[d + 1] && !s.repeats[d]; ++t)
                if (same(s.terms[t], s.pairs[p].step))
                    s.uses[s.useCount++] = {static_cast<int16_t>(d), static_cast<int16_t>(t)};
        }
        s.pairs[p].useCount = static_cast<int16_t>(s.useCount - s.pairs[p].firstUse);
    }
    return s;
}

template <int Rings>
inline constexpr RingSchedule ringSchedule = ringScheduleOf(Rings);
