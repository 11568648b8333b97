// What follows for a table of N rings from the kernel table's sample steps,
// by the rules the run-time plan follows too (RingRules.h): each direction's
// error terms, every distinct pair of samples, and which terms weigh each
// pair. All of it is known when the program is compiled, so that a kernel made
// for N rings keeps every direction's error in a register of its own and reads
// each pair once.
// Portable: no Windows header.
#pragma once

#include <cstdint>

#include "engine/layout/KernelSize.h"
#include "engine/layout/RingRules.h"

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

constexpr bool same(RingStep a, RingStep b) {
    return a.dy == b.dy && a.dx == b.dx;
}

constexpr bool before(RingStep a, RingStep b) {
    return a.dy < b.dy || (a.dy == b.dy && a.dx < b.dx);
}

constexpr bool hasStep(const RingSchedule& s, int d, RingStep step) {
    for (int t = s.termStart[d]; t < s.termStart[d + 1]; ++t)
        if (same(s.terms[t], step))
            return true;
    return false;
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
            const RingStep step = ringRules::canonical(ringSteps[i - 1][d]);
            if (!ringRules::weighsNothing(step) && !hasStep(s, d, step)) {
                s.terms[s.termCount] = step;
                s.termStart[d + 1] = ++s.termCount;
            }
        }
        s.termStart[d + 1] = s.termCount;
    }
    // a step's weight is known only at run time: the same steps stand for the same terms
    ringRules::markRepeats(s, [&s](int t, int u) { return same(s.terms[t], s.terms[u]); });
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
