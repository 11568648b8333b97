// The directional kernel: its worked values, its sample pattern and its keys.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "X87Control.h"
#include "engine/layout/KernelTable.h"
#include "engine/layout/RingRules.h"

namespace {

struct WorkedKernel {
    int radius;
    int rings;
    int count;
    std::vector<std::pair<int, int>> weights;  // (wide, narrow) for rings 1, 2, ...
};

const WorkedKernel workedKernels[] = {
    {0, 3, 32, {{420, 563}, {227, 76}}},
    {40, 4, 48, {{268, 420}, {242, 227}, {178, 35}}},
    {100, 9, 128, {{194, 315}, {189, 259}, {173, 144}, {150, 54}, {123, 13}, {95, 2}, {70, 0}, {48, 0}}},
    {127, 12, 176, {}},
};

// The table is large; tests build their own rather than touch the module's.
std::unique_ptr<KernelTable> preparedTable(int radius, int detail, int width, int height) {
    auto table = std::make_unique<KernelTable>();
    table->prepare(kernelKeyOf(radius, detail), width, height);
    return table;
}

TEST(KernelTable, StartsWithUnsetKeys) {
    const auto table = std::make_unique<KernelTable>();
    EXPECT_EQ(table->radiusTerm, -1);
    EXPECT_EQ(table->detailTerm, -1);
    EXPECT_EQ(table->width, -1);
    EXPECT_EQ(table->height, -1);
    EXPECT_EQ(table->count, 0);
    EXPECT_EQ(table->rings, 0);
}

TEST(KernelTable, GivesTheWorkedRingsCountsAndWeights) {
    for (const WorkedKernel& worked : workedKernels) {
        SCOPED_TRACE("radius " + std::to_string(worked.radius));
        const auto table = preparedTable(worked.radius, 0, 50, 40);
        EXPECT_EQ(table->rings, worked.rings);
        ASSERT_EQ(table->count, worked.count);
        for (size_t ring = 0; ring < worked.weights.size(); ++ring) {
            for (int j = 0; j < kernelDirections; ++j) {
                const int k = static_cast<int>(ring) * kernelDirections + j;
                ASSERT_EQ(table->wideWeight[k], worked.weights[ring].first) << "entry " << k;
                ASSERT_EQ(table->narrowWeight[k], worked.weights[ring].second) << "entry " << k;
            }
        }
    }
}

// Every radius as a 60-digit decimal evaluation gave it, made by
// tools/kernel/pin-kernel-table.py: a compiler or maths library that drifts
// shows here, not only in a reference that shares the engine's formula.
struct PinnedKernel {
    int radius;
    int rings;
    int count;
    uint64_t digest;
    std::vector<std::pair<int, int>> weights;  // (wide, narrow) for rings 1, 2, ...
};

const PinnedKernel pinnedKernels[] = {
#include "PinnedKernelTables.inc"
};

constexpr int pinnedWidth = 600;

// FNV-1a over dy, dx, offset, wide and narrow weight of every entry, each as
// four little-endian bytes.
uint64_t entryDigest(const KernelTable& table) {
    uint64_t digest = 0xCBF29CE484222325ull;
    const auto add = [&digest](int32_t value) {
        const uint32_t bits = static_cast<uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) {
            digest ^= (bits >> shift) & 0xFF;
            digest *= 0x100000001B3ull;
        }
    };
    for (int k = 0; k < table.count; ++k) {
        add(table.dy[k]);
        add(table.dx[k]);
        add(table.offset[k]);
        add(table.wideWeight[k]);
        add(table.narrowWeight[k]);
    }
    return digest;
}

void expectPinned(const PinnedKernel& pinned) {
    const auto table = preparedTable(pinned.radius, 0, pinnedWidth, 400);
    ASSERT_EQ(table->rings, pinned.rings) << "radius " << pinned.radius;
    ASSERT_EQ(table->count, pinned.count) << "radius " << pinned.radius;
    for (size_t ring = 0; ring < pinned.weights.size(); ++ring) {
        const int k = static_cast<int>(ring) * kernelDirections;
        ASSERT_EQ(table->wideWeight[k], pinned.weights[ring].first)
            << "radius " << pinned.radius << " ring " << ring + 1;
        ASSERT_EQ(table->narrowWeight[k], pinned.weights[ring].second)
            << "radius " << pinned.radius << " ring " << ring + 1;
    }
    ASSERT_EQ(entryDigest(*table), pinned.digest) << "radius " << pinned.radius << ": dy, dx or offsets differ";
}

// Every direction of a ring carries that ring's weights, whatever the region.
TEST(KernelTable, EveryEntryCarriesItsRingsPinnedWeights) {
    for (const PinnedKernel& pinned : pinnedKernels) {
        const auto table = preparedTable(pinned.radius, 0, 50, 40);
        ASSERT_EQ(static_cast<size_t>(table->count), pinned.weights.size() * kernelDirections)
            << "radius " << pinned.radius;
        for (int k = 0; k < table->count; ++k) {
            const std::pair<int, int>& ring = pinned.weights[k / kernelDirections];
            ASSERT_EQ(table->wideWeight[k], ring.first) << "radius " << pinned.radius << " entry " << k;
            ASSERT_EQ(table->narrowWeight[k], ring.second) << "radius " << pinned.radius << " entry " << k;
        }
    }
}

TEST(KernelTable, EveryRadiusMatchesTheHighPrecisionEvaluation) {
    ASSERT_EQ(sizeof pinnedKernels / sizeof pinnedKernels[0], 128u);
    for (const PinnedKernel& pinned : pinnedKernels)
        expectPinned(pinned);
}

// Radius 40's third ring weighs 178.00008 before truncation: at 24 bits the
// host's precision alone would make it 177.
TEST(KernelTable, IsTheSameWhateverPrecisionTheCallersX87UnitIsLeftAt) {
    if (!haveX87)
        GTEST_SKIP() << "no x87 unit on this processor";
    for (X87Precision precision : allX87Precisions) {
        SCOPED_TRACE(precisionName(precision));
        const HostX87Precision host(precision);
        for (const PinnedKernel& pinned : pinnedKernels)
            expectPinned(pinned);
        // and the caller gets its own precision back
        EXPECT_EQ(HostX87Precision::current(), static_cast<uint16_t>(precision));
    }
}

TEST(KernelTable, TruncatesDirectionsOntoTheFirstTwoRings) {
    const auto table = preparedTable(100, 0, 50, 40);
    // ring 1: only straight up-down and left-right leave the centre
    for (int j = 0; j < kernelDirections; ++j) {
        const std::pair<int, int> expected = j == 0   ? std::make_pair(1, 0)
                                             : j == 8 ? std::make_pair(0, 1)
                                                      : std::make_pair(0, 0);
        EXPECT_EQ(std::make_pair(table->dy[j], table->dx[j]), expected) << "direction " << j;
    }
    const std::pair<int, int> ringTwo[kernelDirections] = {{2, 0},  {1, 0},  {1, 0},  {1, 1}, {1, 1}, {1, 1},
                                                           {0, 1},  {0, 1},  {0, 2},  {0, 1}, {0, 1}, {-1, 1},
                                                           {-1, 1}, {-1, 1}, {-1, 0}, {-1, 0}};
    for (int j = 0; j < kernelDirections; ++j) {
        const int k = kernelDirections + j;
        EXPECT_EQ(std::make_pair(table->dy[k], table->dx[k]), ringTwo[j]) << "direction " << j;
        EXPECT_EQ(table->offset[k], table->dy[k] * 50 + table->dx[k]) << "direction " << j;
    }
}

// The steps the compiled ring schedules are made from are the table's own,
// for every ring count of the packed radius range.
TEST(KernelTable, HasTheStepsOfTheCompiledRingSchedules) {
    bool seen[mostRings + 1] = {};
    for (int radius = 0; radius <= 127; ++radius) {
        const auto table = preparedTable(radius, 0, 50, 40);
        ASSERT_GE(table->rings, fewestRings) << "radius " << radius;
        ASSERT_LE(table->rings, mostRings) << "radius " << radius;
        ASSERT_EQ(table->count, (table->rings - 1) * kernelDirections) << "radius " << radius;
        seen[table->rings] = true;
        for (int k = 0; k < table->count; ++k) {
            const RingStep step = ringSteps[k / kernelDirections][k % kernelDirections];
            ASSERT_EQ(std::make_pair(table->dy[k], table->dx[k]), std::make_pair(int32_t{step.dy}, int32_t{step.dx}))
                << "radius " << radius << ", ring " << k / kernelDirections + 1 << ", direction "
                << k % kernelDirections;
        }
    }
    for (int rings = fewestRings; rings <= mostRings; ++rings)
        EXPECT_TRUE(seen[rings]) << rings << " rings";
}

TEST(KernelTable, KeepsSamplesInsideTheRingBound) {
    const auto table = preparedTable(127, 0, 50, 40);
    for (int k = 0; k < table->count; ++k) {
        ASSERT_LT(std::abs(table->dy[k]), table->rings) << "entry " << k;
        ASSERT_LT(std::abs(table->dx[k]), table->rings) << "entry " << k;
    }
    // the outermost ring straight down reaches the bound
    EXPECT_EQ(table->dy[(table->rings - 2) * kernelDirections], table->rings - 1);
}

TEST(KernelTable, ARegionWidthChangeMovesOnlyTheOffsets) {
    const auto narrow = preparedTable(40, 0, 50, 40);
    const auto wide = preparedTable(40, 0, 77, 40);
    ASSERT_EQ(narrow->count, wide->count);
    int offsetsChanged = 0;
    for (int k = 0; k < narrow->count; ++k) {
        EXPECT_EQ(narrow->dy[k], wide->dy[k]);
        EXPECT_EQ(narrow->dx[k], wide->dx[k]);
        EXPECT_EQ(narrow->wideWeight[k], wide->wideWeight[k]);
        EXPECT_EQ(narrow->narrowWeight[k], wide->narrowWeight[k]);
        EXPECT_EQ(wide->offset[k], wide->dy[k] * 77 + wide->dx[k]);
        offsetsChanged += narrow->offset[k] != wide->offset[k];
    }
    EXPECT_GT(offsetsChanged, 0);
}

TEST(KernelTable, AHugeRadiusFillsTheTableWithWholeRingsOnly) {
    // far beyond the packed range: 165 rings would be wanted, 62 whole rings fit
    auto table = std::make_unique<KernelTable>();
    table->prepare(KernelKey{2000, 0}, 400, 400);
    EXPECT_EQ(table->count, 992);
    EXPECT_EQ(table->count % kernelDirections, 0);
}

}  // namespace
