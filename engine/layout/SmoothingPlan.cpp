/*
 * Turns a kernel table into a smoothing plan. Each direction in turn lists its lines, merges their
 * nonzero steps into error terms, sums weights into totals and exact divisors, and packs its lines
 * into lane pairs; planFor then marks repeated directions, broadcasts each term's weight to eight
 * lanes and checks the terms against a compiled ring schedule. The plan's vectors only grow, so
 * the start indices taken per direction stay valid.
 */
#include "engine/layout/SmoothingPlan.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/layout/KernelTable.h"
#include "engine/layout/RingRules.h"
#include "engine/layout/RingSchedule.h"

namespace {

// Indices into plan.offsets never move, as it only grows; a step met before, in any direction,
// gets its first index back.
int32_t offsetIndex(SmoothingPlan& plan, SampleOffset offset) {
    for (size_t i = 0; i < plan.offsets.size(); ++i) {
        if (plan.offsets[i].dy == offset.dy && plan.offsets[i].dx == offset.dx)
            return static_cast<int32_t>(i);
    }
    plan.offsets.push_back(offset);
    return static_cast<int32_t>(plan.offsets.size() - 1);
}

void addTerm(SmoothingPlan& plan, int32_t first, int32_t offset, int32_t weight) {
    // The search starts at this direction's first term, so a step met again on a later ring adds
    // to one term: with 5 rings, direction 4 truncates rings 3 and 4 both to (2, 2), one term
    // weighing both.
    for (size_t i = first; i < plan.terms.size(); ++i) {
        if (plan.terms[i].offset == offset) {
            plan.terms[i].weight += weight;
            plan.terms[i].roughWeight = static_cast<float>(plan.terms[i].weight);
            return;
        }
    }
    plan.terms.push_back({offset, static_cast<float>(weight), weight});
}

void addRingPairs(SmoothingPlan& plan, int direction) {
    plan.pairStart[direction] = static_cast<int32_t>(plan.pairs.size());
    // Lines go two at a time; an odd last line pairs with all zeros, and the first line's weights
    // fill the even lanes and the second's the odd ones, each cut to 16 bits.
    for (int32_t i = plan.lineStart[direction]; i < plan.lineStart[direction + 1]; i += 2) {
        const LineSample& first = plan.lines[i];
        const bool single = i + 1 == plan.lineStart[direction + 1];
        const LineSample second = single ? LineSample{0, 0, 0, 0} : plan.lines[i + 1];
        RingPairWeights weights;
        for (int lane = 0; lane < 8; lane += 2) {
            weights.wide[lane] = static_cast<int16_t>(first.wide);
            weights.wide[lane + 1] = static_cast<int16_t>(second.wide);
            weights.narrow[lane] = static_cast<int16_t>(first.narrow);
            weights.narrow[lane + 1] = static_cast<int16_t>(second.narrow);
        }
        plan.pairs.push_back(weights);
    }
}

void planDirection(SmoothingPlan& plan, const KernelTable& table, int direction) {
    const int32_t firstTerm = static_cast<int32_t>(plan.terms.size());
    plan.termStart[direction] = firstTerm;
    plan.lineStart[direction] = static_cast<int32_t>(plan.lines.size());
    int32_t wide = 0;
    int32_t narrow = 0;
    // Entry k belongs to direction k % 16, so stepping by 16 takes one line per ring, nearest
    // first; only wide weights feed the terms.
    for (int k = direction; k < table.count; k += kernelDirections) {
        plan.lines.push_back({table.dy[k], table.dx[k], table.wideWeight[k], table.narrowWeight[k]});
        wide += table.wideWeight[k];
        narrow += table.narrowWeight[k];
        const SampleOffset step = {table.dy[k], table.dx[k]};
        if (ringRules::weighsNothing(step))
            continue;
        addTerm(plan, firstTerm, offsetIndex(plan, ringRules::canonical(step)), table.wideWeight[k]);
    }
    // A floor of 1 keeps the divisors above zero when every weight truncates to 0; each entry
    // stands for a sample on both sides, hence twice the total.
    plan.wideTotal[direction] = wide < 1 ? 1 : wide;
    plan.narrowTotal[direction] = narrow < 1 ? 1 : narrow;
    plan.wideDivisor[direction] = exactDivisor(2 * plan.wideTotal[direction]);
    plan.narrowDivisor[direction] = exactDivisor(2 * plan.narrowTotal[direction]);
    plan.wideDivisorValue[direction] = 2 * plan.wideTotal[direction];
    plan.narrowDivisorValue[direction] = 2 * plan.narrowTotal[direction];
    plan.wideRoughReciprocal[direction] = 1.0f / static_cast<float>(plan.wideDivisorValue[direction]);
    plan.narrowRoughReciprocal[direction] = 1.0f / static_cast<float>(plan.narrowDivisorValue[direction]);
    // Set before addRingPairs, which reads it as this direction's end.
    plan.lineStart[direction + 1] = static_cast<int32_t>(plan.lines.size());
    addRingPairs(plan, direction);
}

// Every direction's k-th line weighs what direction 0's does.
int32_t uniformLineCount(const SmoothingPlan& plan) {
    // Gives direction 0's line count when every direction has as many lines with equal weights at
    // each position, otherwise 0.
    const int32_t lines = plan.lineStart[1] - plan.lineStart[0];
    for (int d = 1; d < kernelDirections; ++d) {
        if (plan.lineStart[d + 1] - plan.lineStart[d] != lines)
            return 0;
        for (int32_t k = 0; k < lines; ++k) {
            const LineSample& first = plan.lines[k];
            const LineSample& other = plan.lines[plan.lineStart[d] + k];
            if (other.wide != first.wide || other.narrow != first.narrow)
                return 0;
        }
    }
    return lines;
}

bool laidOutAs(const SmoothingPlan& plan, const RingSchedule& schedule) {
    // Weights are not compared: the schedule fixes only steps, their order per direction, and the
    // repeats.
    if (static_cast<int>(plan.terms.size()) != schedule.termCount)
        return false;
    for (int d = 0; d <= kernelDirections; ++d) {
        if (plan.termStart[d] != schedule.termStart[d])
            return false;
    }
    for (int d = 0; d < kernelDirections; ++d) {
        if (plan.repeats[d] != schedule.repeats[d])
            return false;
    }
    for (int t = 0; t < schedule.termCount; ++t) {
        const SampleOffset offset = plan.offsets[plan.terms[t].offset];
        if (offset.dy != schedule.terms[t].dy || offset.dx != schedule.terms[t].dx)
            return false;
    }
    return true;
}

// The ring count whose layout the plan has, or 0.
int32_t fixedRingsOf(const SmoothingPlan& plan, const KernelTable& table) {
    // Only whole rings qualify: count 32 gives 3 rings, while count 40, or more than 12 rings,
    // gives 0.
    const int rings = table.count / kernelDirections + 1;
    if (table.count % kernelDirections != 0 || rings < fewestRings || rings > mostRings)
        return 0;
    return laidOutAs(plan, ringScheduleOf(rings)) ? rings : 0;
}

}  // namespace

ExactDivisor exactDivisor(int32_t divisor) {
    // with 2^(l-1) < divisor <= 2^l, the rounded-up reciprocal scaled by
    // 2^(31+l) is exact for 31-bit values (Granlund and Montgomery)
    int l = 0;
    // l is the least with 2^l >= divisor; for 6, l = 3, shift 34 and multiplier (2^34 + 5) / 6 =
    // 2863311531, so (x * multiplier) >> 34 equals x / 6 for non-negative 31-bit x.
    while ((int64_t{1} << l) < divisor)
        ++l;
    const int shift = 31 + l;
    const uint64_t multiplier = ((uint64_t{1} << shift) + divisor - 1) / divisor;
    return {multiplier, shift, divisor};
}

SmoothingPlan planFor(const KernelTable& table) {
    SmoothingPlan plan;
    for (int k = 0; k < table.count; ++k) {
        // reach is the largest row or column distance of any entry's step.
        const int32_t far = std::max(std::abs(table.dy[k]), std::abs(table.dx[k]));
        if (far > plan.reach)
            plan.reach = far;
    }
    for (int d = 0; d < kernelDirections; ++d)
        planDirection(plan, table, d);
    // Closing bounds must exist before markRepeats, which reads termStart[a + 1] up to direction
    // 15.
    plan.termStart[kernelDirections] = static_cast<int32_t>(plan.terms.size());
    plan.pairStart[kernelDirections] = static_cast<int32_t>(plan.pairs.size());
    plan.uniformLines = uniformLineCount(plan);
    // the same pairs with the same weights
    ringRules::markRepeats(plan, [&plan](int t, int u) {
        return plan.terms[t].offset == plan.terms[u].offset && plan.terms[t].weight == plan.terms[u].weight;
    });
    // Built after all merging, so each broadcast carries the term's final summed weight.
    for (const ErrorTerm& term : plan.terms) {
        EightWeights weights;
        std::fill(std::begin(weights.lanes), std::end(weights.lanes), term.roughWeight);
        plan.eightWeights.push_back(weights);
    }
    // Last, as laidOutAs compares the repeats just marked.
    plan.fixedRings = fixedRingsOf(plan, table);
    return plan;
}
