// Parts of the row engine with rules of their own: the exact division by a
// line's weight total, the choice of direction from pair errors, the rows a
// thread keeps from one range of rows to the next, the helper threads of a
// run and the plan a kernel table keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "X87Control.h"
#include "plugin/engine/EngineThreads.h"
#include "plugin/engine/KernelTable.h"
#include "plugin/engine/RowKernels.h"
#include "plugin/engine/RowSmoother.h"
#include "plugin/engine/SmoothingPlan.h"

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

// The largest pair error: both samples of a pair off by 4080 in all three channels.
constexpr int32_t largestPairError = 2 * 3 * 4080 * 4080;

// How a table of pair errors is filled: the near cases differ by a few units
// in 2^27, where a float rounds some up and some down.
enum class ErrorFill { zero, equalLarge, nearLarge, small, anyValue, sparse };

int32_t fillValue(ErrorFill fill, std::mt19937& random) {
    switch (fill) {
    case ErrorFill::zero:
        return 0;
    case ErrorFill::equalLarge:
        return largestPairError;
    case ErrorFill::nearLarge:
        return largestPairError - int32_t(random() % 9);
    case ErrorFill::small:
        return int32_t(random() % 4);
    case ErrorFill::anyValue:
        return int32_t(random() % (largestPairError + 1));
    case ErrorFill::sparse:
        return random() % 4 == 0 ? int32_t(random() % 1000) : 0;
    }
    return 0;
}

// The direction of least error at a column, summed exactly in 64-bit integers
// straight from the kernel table's entries; the lower one on a tie.
int32_t expectedDirection(const KernelTable& table, const SmoothingPlan& plan, const std::vector<int32_t>& errors,
                          int32_t column) {
    int64_t sums[kernelDirections] = {};
    for (int k = 0; k < table.count; ++k) {
        if (table.dy[k] == 0 && table.dx[k] == 0)
            continue;
        const bool flip = table.dy[k] < 0 || (table.dy[k] == 0 && table.dx[k] < 0);
        const int32_t dy = flip ? -table.dy[k] : table.dy[k];
        const int32_t dx = flip ? -table.dx[k] : table.dx[k];
        size_t pair = 0;
        while (plan.offsets[pair].dy != dy || plan.offsets[pair].dx != dx)
            ++pair;
        sums[k % kernelDirections] += int64_t{table.wideWeight[k]} * errors[pair * chunkColumns + column];
    }
    int32_t best = 0;
    for (int d = 1; d < kernelDirections; ++d)
        if (sums[d] < sums[best])
            best = d;
    return best;
}

TEST(BestDirections, EveryKernelFormChoosesExactlyAndTiesGoToTheLowerDirection) {
    std::mt19937 random(7);
    for (KernelLevel level : allKernelLevels) {
        if (!kernelLevelAvailable(level))
            continue;
        const RowKernels& kernels = rowKernelsFor(level);
        for (int radius : {0, 1, 40, 100, 127}) {
            KernelTable table;
            table.prepare(radiusTermOf(radius), 0, 64, 64);
            const SmoothingPlan plan = planFor(table);
            for (ErrorFill fill : {ErrorFill::zero, ErrorFill::equalLarge, ErrorFill::nearLarge, ErrorFill::small,
                                   ErrorFill::anyValue, ErrorFill::sparse}) {
                // a whole chunk, and a part of one that ends in a single group
                for (int32_t count : {chunkColumns, 3 * kernelGroup}) {
                    std::vector<int32_t> errors(plan.offsets.size() * chunkColumns);
                    for (int32_t& error : errors)
                        error = fillValue(fill, random);
                    std::vector<int32_t> best(chunkColumns, -1);
                    kernels.bestDirections(plan, errors.data(), count, best.data());
                    for (int32_t i = 0; i < count; ++i)
                        ASSERT_EQ(best[i], expectedDirection(table, plan, errors, i))
                            << "level " << kernelLevelName(level) << " radius " << radius << " fill " << int(fill) << " count "
                            << count << " column " << i;
                }
            }
        }
    }
}

// The directions that can hold the least error when every pair error is
// about the same: those of the least total weight (the first ring's samples
// of most directions fall on the centre and weigh nothing), and not a repeat.
std::vector<int> lightestDirections(const SmoothingPlan& plan) {
    int64_t totals[kernelDirections] = {};
    for (int d = 0; d < kernelDirections; ++d)
        for (int32_t t = plan.termStart[d]; t < plan.termStart[d + 1]; ++t)
            totals[d] += plan.terms[t].weight;
    int64_t least = totals[0];
    for (int64_t total : totals)
        least = std::min(least, total);
    std::vector<int> lightest;
    for (int d = 0; d < kernelDirections; ++d)
        if (totals[d] == least && !plan.repeats[d])
            lightest.push_back(d);
    return lightest;
}

// Pair errors where column i's least error lies in direction targets[i],
// only a few units below others in some 2^37: every pair that direction does
// not use is one larger. Sums held to 24 bits see a tie there.
std::vector<int32_t> nearTies(const SmoothingPlan& plan, const std::vector<int>& targets) {
    std::vector<int32_t> errors(plan.offsets.size() * chunkColumns);
    for (int32_t i = 0; i < chunkColumns; ++i) {
        const int d = targets[i];
        for (size_t pair = 0; pair < plan.offsets.size(); ++pair) {
            bool used = false;
            for (int32_t t = plan.termStart[d]; t < plan.termStart[d + 1]; ++t)
                used = used || plan.terms[t].offset == int32_t(pair);
            errors[pair * chunkColumns + i] = largestPairError - 1 + (used ? 0 : 1);
        }
    }
    return errors;
}

TEST(BestDirections, NearTiesAreChosenExactlyWhateverTheHostsX87Precision) {
    if (!haveX87)
        GTEST_SKIP() << "no x87 unit on this processor";
    for (int radius : {40, 100, 127}) {
        KernelTable table;
        table.prepare(radiusTermOf(radius), 0, 64, 64);
        const SmoothingPlan plan = planFor(table);
        const std::vector<int> lightest = lightestDirections(plan);
        ASSERT_GE(lightest.size(), 2u) << "radius " << radius;
        std::vector<int> targets(chunkColumns);
        for (int32_t i = 0; i < chunkColumns; ++i)
            targets[i] = lightest[i % lightest.size()];
        const std::vector<int32_t> errors = nearTies(plan, targets);
        // the fixture holds what it claims: each column's target is the exact least
        for (int32_t i = 0; i < chunkColumns; ++i)
            ASSERT_EQ(expectedDirection(table, plan, errors, i), targets[i]) << "radius " << radius << " column " << i;
        for (X87Precision precision : allX87Precisions) {
            const HostX87Precision host(precision);
            for (KernelLevel level : allKernelLevels) {
                if (!kernelLevelAvailable(level))
                    continue;
                std::vector<int32_t> best(chunkColumns, -1);
                rowKernelsFor(level).bestDirections(plan, errors.data(), chunkColumns, best.data());
                for (int32_t i = 0; i < chunkColumns; ++i) {
                    ASSERT_EQ(best[i], targets[i])
                        << precisionName(precision) << " level " << kernelLevelName(level) << " radius " << radius;
                    ASSERT_EQ(exactBestDirection(plan, errors.data(), i), targets[i])
                        << precisionName(precision) << " radius " << radius;
                }
            }
        }
    }
}

TEST(SmoothingPlan, MarksADirectionThatRepeatsTheTermsOfALowerOne) {
    // with two rings, directions 1 and 2 both use only the pair (1, 0) at ring 2
    KernelTable table;
    table.prepare(radiusTermOf(0), 0, 64, 64);
    const SmoothingPlan plan = planFor(table);
    EXPECT_FALSE(plan.repeats[0]);
    EXPECT_FALSE(plan.repeats[1]);
    EXPECT_TRUE(plan.repeats[2]);
    EXPECT_FALSE(plan.repeats[8]);
    // farther rings set every direction apart
    table.prepare(radiusTermOf(100), 0, 64, 64);
    const SmoothingPlan wide = planFor(table);
    for (int d = 0; d < kernelDirections; ++d)
        EXPECT_FALSE(wide.repeats[d]) << d;
}

// A strip's rows carry over from one range of rows to the next within a
// pass, but never into a pass that starts again at row 0, even over the same
// buffer: its pixels may have changed since.
TEST(RowSmoother, RowsHeldFromTheRangeAboveServeOnlyTheSamePass) {
    const int32_t width = 70;
    const int32_t height = 40;
    KernelTable table;
    table.prepare(radiusTermOf(100), 0, width, height);
    const SmoothingPlan plan = planFor(table);
    std::mt19937 random(7);
    std::vector<int16_t> source(size_t(width) * height * 3);
    const auto refill = [&] {
        for (int16_t& value : source)
            value = int16_t(random() % 4081);
    };
    const ColumnStrip strip = {16, 48};
    const RowKernels* kernels = &rowKernelsFor(fastestKernelLevel());
    std::vector<int16_t> inRanges(source.size());
    RowScratch kept;
    refill();
    // the first rows of an abandoned pass: the window holds rows from 0 on
    smoothBand({&plan, kernels, source.data(), inRanges.data(), width, height}, kept, 0, 5, strip);
    refill();
    const int32_t ranges[][2] = {{0, 5}, {5, 27}, {27, height}};
    for (const auto& range : ranges)
        smoothBand({&plan, kernels, source.data(), inRanges.data(), width, height}, kept, range[0], range[1], strip);
    std::vector<int16_t> atOnce(source.size());
    RowScratch fresh;
    smoothBand({&plan, kernels, source.data(), atOnce.data(), width, height}, fresh, 0, height, strip);
    EXPECT_TRUE(inRanges == atOnce);
    // only the strip's columns are written
    EXPECT_EQ(atOnce[0], 0);
    EXPECT_EQ(atOnce[(size_t(width) - 1) * 3], 0);
    EXPECT_NE(atOnce[size_t(strip.first) * 3], 0);
}

// The kernels take a short cut when every direction weighs its rings alike,
// as the kernel table always makes them; a plan that does not must still be
// smoothed alike by every form.
TEST(RowKernels, EveryFormAgreesWhenDirectionsWeighTheirRingsDifferently) {
    const int32_t width = 53;
    const int32_t height = 21;
    KernelTable table;
    table.prepare(radiusTermOf(100), 0, width, height);
    ASSERT_EQ(planFor(table).uniformLines, table.rings - 1);
    table.wideWeight[3 * kernelDirections + 5] += 7;
    table.narrowWeight[2 * kernelDirections + 9] += 3;
    const SmoothingPlan plan = planFor(table);
    ASSERT_EQ(plan.uniformLines, 0);
    std::mt19937 random(11);
    std::vector<int16_t> source(size_t(width) * height * 3);
    for (int16_t& value : source)
        value = int16_t(random() % 4081);
    const auto smooth = [&](KernelLevel level) {
        std::vector<int16_t> target(source.size());
        RowScratch scratch;
        smoothBand({&plan, &rowKernelsFor(level), source.data(), target.data(), width, height}, scratch, 0, height,
                   {0, width});
        return target;
    };
    ASSERT_TRUE(kernelLevelAvailable(KernelLevel::portable));
    const std::vector<int16_t> expected = smooth(KernelLevel::portable);
    for (KernelLevel level : allKernelLevels) {
        if (kernelLevelAvailable(level)) {
            EXPECT_TRUE(smooth(level) == expected) << "level " << kernelLevelName(level);
        }
    }
}

TEST(RowWorkers, RunEveryThreadOnceARoundForManyRounds) {
    RowWorkers workers(3);
    ASSERT_EQ(workers.threadCount(), 4);
    for (int round = 0; round < 200; ++round) {
        // now and then the helpers have gone to sleep between rounds
        if (round % 50 == 49)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::vector<std::atomic<int>> calls(4);
        workers.runOnAll([&](int thread) { calls[thread]++; });
        for (int t = 0; t < 4; ++t)
            ASSERT_EQ(calls[t].load(), 1) << "thread " << t << " round " << round;
    }
}

TEST(EngineThreads, StartHelpersOnlyWithMoreThanOneThreadToUseAndKeepThem) {
    EngineThreads single(1);
    EXPECT_EQ(single.workers(), nullptr);
    EngineThreads three(3);
    RowWorkers* workers = three.workers();
    ASSERT_NE(workers, nullptr);
    EXPECT_EQ(workers->threadCount(), 3);
    EXPECT_EQ(three.workers(), workers);
    {
        EngineThreads another(3);
        EXPECT_NE(another.workers(), workers);
    }
    EXPECT_EQ(three.workers(), workers);
    // no count: as many as the processor runs
    for (int unset : {0, -2})
        EXPECT_EQ(EngineThreads(unset).threadCount(), processorThreads()) << unset;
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

// Each table keeps the plan of its own entries and makes it again whenever
// they change, by a new radius or in place.
TEST(KernelTable, PlansItsPresentEntries) {
    KernelTable table;
    KernelTable other;
    table.prepare(radiusTermOf(40), 0, 64, 64);
    other.prepare(radiusTermOf(0), 0, 64, 64);
    ASSERT_FALSE(samePlan(planFor(table), planFor(other)));
    const auto change = [&](const char* how, const auto& changeTable) {
        changeTable();
        EXPECT_TRUE(samePlan(table.plan(), planFor(table))) << how;
        EXPECT_TRUE(samePlan(other.plan(), planFor(other))) << how;
    };
    change("first look", [] {});
    change("new radius", [&] { table.prepare(radiusTermOf(100), 0, 64, 64); });
    change("wide weight in place", [&] { table.wideWeight[3 * kernelDirections + 5] += 7; });
    change("offset in place", [&] { other.dx[kernelDirections + 2] -= 1; });
    change("fewer entries", [&] { table.count -= kernelDirections; });
    change("a copy", [&] { other = table; });
    change("the copy's own radius", [&] { other.prepare(radiusTermOf(127), 0, 64, 64); });
}

}  // namespace
