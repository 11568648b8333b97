// The smoothing plan a kernel table makes: the exact division by a line's
// weight total, the directions that repeat a lower one, and the plan each
// table keeps of its present entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "engine/layout/KernelTable.h"
#include "engine/layout/PlanCache.h"
#include "engine/layout/SmoothingPlan.h"

namespace {

TEST(ExactDivisor, AgreesWithDivisionOnEveryDivisorAndTheHardestValues) {
    for (int32_t divisor = 1; divisor <= 20000; ++divisor) {
        const ExactDivisor exact = exactDivisor(divisor);
        // around every multiple a rounded reciprocal is off by one first
        const int64_t multiples[] = {0, 1, 2, 1000, (int64_t{1} << 31) / divisor - 1, (int64_t{1} << 31) / divisor};
        for (int64_t m : multiples) {
            for (int64_t delta : {-1, 0, 1}) {
                const int64_t n = m * divisor + delta;
                if (n < -1 || n > INT32_MAX)
                    continue;
                ASSERT_EQ(exact.divide(int32_t(n)), int32_t(n) / divisor) << n << " / " << divisor;
            }
        }
    }
}

TEST(SmoothingPlan, MarksADirectionThatRepeatsTheTermsOfALowerOne) {
    // with two rings, directions 1 and 2 both use only the pair (1, 0) at ring 2
    KernelTable table;
    table.prepare(kernelKeyOf(0, 0), 64, 64);
    const SmoothingPlan plan = planFor(table);
    EXPECT_FALSE(plan.repeats[0]);
    EXPECT_FALSE(plan.repeats[1]);
    EXPECT_TRUE(plan.repeats[2]);
    EXPECT_FALSE(plan.repeats[8]);
    // farther rings set every direction apart
    table.prepare(kernelKeyOf(100, 0), 64, 64);
    const SmoothingPlan wide = planFor(table);
    for (int d = 0; d < kernelDirections; ++d)
        EXPECT_FALSE(wide.repeats[d]) << d;
}

// The kernel table's entries of every radius are laid out as the ring count's
// schedule has them; a table changed in place is not.
TEST(SmoothingPlan, KnowsTheRingLayoutOfEveryRadius) {
    KernelTable table;
    for (int radius = 0; radius <= 127; ++radius) {
        table.prepare(kernelKeyOf(radius, 0), 64, 64);
        ASSERT_EQ(planFor(table).fixedRings, table.rings) << "radius " << radius;
    }
    table.dx[5 * kernelDirections + 3] += 1;
    EXPECT_EQ(planFor(table).fixedRings, 0);
    table.prepare(kernelKeyOf(100, 0), 64, 64);
    table.count -= 1;
    EXPECT_EQ(planFor(table).fixedRings, 0);
}

bool samePlan(const SmoothingPlan& a, const SmoothingPlan& b) {
    const auto sameOffsets = [](const SampleOffset& x, const SampleOffset& y) { return x.dy == y.dy && x.dx == y.dx; };
    const auto sameTerms = [](const ErrorTerm& x, const ErrorTerm& y) {
        return x.offset == y.offset && x.weight == y.weight;
    };
    const auto sameLines = [](const LineSample& x, const LineSample& y) {
        return x.dy == y.dy && x.dx == y.dx && x.wide == y.wide && x.narrow == y.narrow;
    };
    return a.reach == b.reach && a.uniformLines == b.uniformLines &&
           std::equal(a.offsets.begin(), a.offsets.end(), b.offsets.begin(), b.offsets.end(), sameOffsets) &&
           std::equal(a.terms.begin(), a.terms.end(), b.terms.begin(), b.terms.end(), sameTerms) &&
           std::equal(a.lines.begin(), a.lines.end(), b.lines.begin(), b.lines.end(), sameLines) &&
           std::equal(std::begin(a.termStart), std::end(a.termStart), std::begin(b.termStart)) &&
           std::equal(std::begin(a.lineStart), std::end(a.lineStart), std::begin(b.lineStart)) &&
           std::equal(std::begin(a.repeats), std::end(a.repeats), std::begin(b.repeats)) &&
           std::equal(std::begin(a.wideTotal), std::end(a.wideTotal), std::begin(b.wideTotal)) &&
           std::equal(std::begin(a.narrowTotal), std::end(a.narrowTotal), std::begin(b.narrowTotal));
}

// A plan cache keeps the plan of its table's entries and makes it again
// whenever they change, by a new radius or in place.
TEST(PlanCache, PlansItsTablesPresentEntries) {
    KernelTable table;
    KernelTable other;
    table.prepare(kernelKeyOf(40, 0), 64, 64);
    other.prepare(kernelKeyOf(0, 0), 64, 64);
    ASSERT_FALSE(samePlan(planFor(table), planFor(other)));
    PlanCache tablePlans;
    PlanCache otherPlans;
    const auto change = [&](const char* how, const auto& changeTable) {
        changeTable();
        EXPECT_TRUE(samePlan(tablePlans.planOf(table), planFor(table))) << how;
        EXPECT_TRUE(samePlan(otherPlans.planOf(other), planFor(other))) << how;
    };
    change("first look", [] {});
    change("new radius", [&] { table.prepare(kernelKeyOf(100, 0), 64, 64); });
    change("wide weight in place", [&] { table.wideWeight[3 * kernelDirections + 5] += 7; });
    change("offset in place", [&] { other.dx[kernelDirections + 2] -= 1; });
    change("fewer entries", [&] { table.count -= kernelDirections; });
    change("a copy", [&] { other = table; });
    change("the copy's own radius", [&] { other.prepare(kernelKeyOf(127, 0), 64, 64); });
}

}  // namespace
