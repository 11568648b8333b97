// The row kernels in every form: the choice of direction from pair errors,
// exact and with ties to the lower direction whatever the host's x87
// precision, smoothing alike where directions weigh their rings apart, and
// copying a row into a window's planes alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "X87Control.h"
#include "engine/layout/KernelTable.h"
#include "engine/kernels/DirectionSearch.h"
#include "engine/kernels/RowKernels.h"
#include "engine/pipeline/RowSmoother.h"
#include "engine/pipeline/RowWindow.h"
#include "engine/layout/SmoothingPlan.h"

namespace {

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
            table.prepare(kernelKeyOf(radius, 0), 64, 64);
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
                            << "level " << kernelLevelName(level) << " radius " << radius << " fill " << int(fill)
                            << " count " << count << " column " << i;
                }
            }
        }
    }
}

// Every pair error of a row's window, as the portable form computes them.
std::vector<int32_t> pairErrorsOf(const SmoothingPlan& plan, const RowSamples& samples) {
    std::vector<int32_t> errors(plan.offsets.size() * chunkColumns);
    portableRowKernels.pairErrors(plan, samples, 0, chunkColumns, errors.data());
    return errors;
}

// Forms that compare straight from the samples must choose what the pair
// errors give. Images of two near levels make exact ties at a nonzero least,
// also between directions that such a form sums apart; a flat image makes
// every direction's error 0, where the lowest wins.
TEST(BestDirections, FromTheSamplesAsFromThePairErrors) {
    enum class Fill { anyValue, twoLevels, flat };
    constexpr int32_t width = chunkColumns;
    std::mt19937 random(3);
    int tiesSeen = 0;
    for (int radius = 0; radius <= 127; ++radius) {
        KernelTable table;
        table.prepare(kernelKeyOf(radius, 0), width, 64);
        // one radius for each ring count
        if (radius > 0 && table.rings == KernelTable().rings)
            continue;
        const SmoothingPlan plan = planFor(table);
        ASSERT_EQ(plan.fixedRings, table.rings) << "radius " << radius;
        const int32_t height = 2 * plan.reach + 1;
        for (Fill fill : {Fill::anyValue, Fill::twoLevels, Fill::flat}) {
            std::vector<int16_t> source(size_t(width) * height * 3);
            for (int16_t& value : source)
                value = int16_t(fill == Fill::anyValue    ? random() % 4081
                                : fill == Fill::twoLevels ? 2000 + 16 * (random() % 2)
                                                          : 1234);
            RowWindow window;
            window.reset({source.data(), width, height, plan.reach, 0, width});
            window.centreOn(plan.reach);
            RowSamples samples;
            addressSamples(plan, window, samples);
            const std::vector<int32_t> errors = pairErrorsOf(plan, samples);
            for (int32_t i = 0; i < chunkColumns; ++i) {
                int64_t sums[kernelDirections] = {};
                for (int d = 0; d < kernelDirections; ++d)
                    for (int32_t t = plan.termStart[d]; t < plan.termStart[d + 1]; ++t)
                        sums[d] += int64_t{plan.terms[t].weight} * errors[plan.terms[t].offset * chunkColumns + i];
                const int64_t least = *std::min_element(std::begin(sums), std::end(sums));
                tiesSeen += least > 0 && std::count(std::begin(sums), std::end(sums), least) > 1;
            }
            for (KernelLevel level : allKernelLevels) {
                if (!kernelLevelAvailable(level) || rowKernelsFor(level).bestDirectionsFromSamples == nullptr)
                    continue;
                std::vector<int32_t> best(chunkColumns, -1);
                rowKernelsFor(level).bestDirectionsFromSamples(plan, samples, 0, chunkColumns, best.data());
                for (int32_t i = 0; i < chunkColumns; ++i)
                    ASSERT_EQ(best[i], expectedDirection(table, plan, errors, i))
                        << "level " << kernelLevelName(level) << " radius " << radius << " fill " << int(fill)
                        << " column " << i;
            }
        }
    }
    // the fixture holds what it claims
    EXPECT_GT(tiesSeen, 100);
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
        table.prepare(kernelKeyOf(radius, 0), 64, 64);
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

// The kernels take a short cut when every direction weighs its rings alike,
// as the kernel table always makes them; a plan that does not must still be
// smoothed alike by every form.
TEST(RowKernels, EveryFormAgreesWhenDirectionsWeighTheirRingsDifferently) {
    const int32_t width = 53;
    const int32_t height = 21;
    KernelTable table;
    table.prepare(kernelKeyOf(100, 0), width, height);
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

// Each form copies a row into the window's four planes in vectors of its own
// width and finishes the row's tail another way: every length up to a few
// vectors must give the plain copy's planes, and nothing past the row.
TEST(RowKernels, EveryFormCopiesARowIntoTheWindowsPlanesAsThePlainCopyDoes) {
    constexpr int32_t most = 100;
    std::mt19937 random(5);
    std::vector<int16_t> row(3 * most);
    for (int16_t& value : row)
        value = int16_t(random() % 4081);
    const auto planesAfter = [&](SpreadPixels copy, int32_t count) {
        // red-green, blue-zero, whole pixels and blue alone: 9 values a pixel, -1 where nothing is written
        std::vector<int16_t> planes(9 * most, -1);
        int16_t* at = planes.data();
        copy(row.data(), count, {at, at + 2 * most, at + 4 * most, at + 8 * most});
        return planes;
    };
    for (KernelLevel level : allKernelLevels) {
        if (!kernelLevelAvailable(level))
            continue;
        for (int32_t count = 0; count <= most; ++count)
            ASSERT_TRUE(planesAfter(rowKernelsFor(level).spreadPixels, count) ==
                        planesAfter(spreadPixelsPlainly, count))
                << "level " << kernelLevelName(level) << " count " << count;
    }
}

}  // namespace
