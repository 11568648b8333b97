// The directional kernel: its worked values, its sample pattern and the life
// cycle of the dirty flag.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ReferenceSmoother.h"
#include "plugin/engine/KernelTable.h"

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
    {100, 9, 128,
     {{194, 315}, {189, 259}, {173, 144}, {150, 54}, {123, 13}, {95, 2}, {70, 0}, {48, 0}}},
    {127, 12, 176, {}},
};

// The table is large; tests build their own rather than touch the module's.
std::unique_ptr<KernelTable> preparedTable(int radius, int detail, int width, int height) {
    auto table = std::make_unique<KernelTable>();
    table->prepare(radius + 18, detail * detail, width, height);
    return table;
}

TEST(KernelTable, StartsWithUnsetKeysAndDirty) {
    const auto table = std::make_unique<KernelTable>();
    EXPECT_EQ(table->radiusTerm, -1);
    EXPECT_EQ(table->detailTerm, -1);
    EXPECT_EQ(table->width, -1);
    EXPECT_EQ(table->height, -1);
    EXPECT_EQ(table->dirty, 1);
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

TEST(KernelTable, WeightsAgreeWithTheReferenceForEveryRadius) {
    for (int radius = 0; radius <= 127; ++radius) {
        const auto table = preparedTable(radius, 0, 50, 40);
        for (int k = 0; k < table->count; ++k) {
            const int ring = k / kernelDirections + 1;
            ASSERT_EQ(table->wideWeight[k], referenceWeight(radius, ring, true)) << "radius " << radius;
            ASSERT_EQ(table->narrowWeight[k], referenceWeight(radius, ring, false)) << "radius " << radius;
        }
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
    const std::pair<int, int> ringTwo[kernelDirections] = {{2, 0}, {1, 0}, {1, 0}, {1, 1}, {1, 1},  {1, 1},
                                                           {0, 1}, {0, 1}, {0, 2}, {0, 1}, {0, 1},  {-1, 1},
                                                           {-1, 1}, {-1, 1}, {-1, 0}, {-1, 0}};
    for (int j = 0; j < kernelDirections; ++j) {
        const int k = kernelDirections + j;
        EXPECT_EQ(std::make_pair(table->dy[k], table->dx[k]), ringTwo[j]) << "direction " << j;
        EXPECT_EQ(table->offset[k], table->dy[k] * 50 + table->dx[k]) << "direction " << j;
    }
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

TEST(KernelTable, MarksDirtyOnAnyKeyChangeAndNeverCleans) {
    struct Case {
        const char* what;
        int radiusTerm, detailTerm, width, height;
        int expectedDirty;
    };
    const Case cases[] = {
        {"same keys", 58, 4, 30, 20, 0},
        {"radius", 59, 4, 30, 20, 1},
        {"detail alone", 58, 9, 30, 20, 1},
        {"width", 58, 4, 31, 20, 1},
        {"height", 58, 4, 30, 21, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto table = std::make_unique<KernelTable>();
        table->prepare(58, 4, 30, 20);
        EXPECT_EQ(table->dirty, 1);
        table->dirty = 0;
        table->prepare(c.radiusTerm, c.detailTerm, c.width, c.height);
        EXPECT_EQ(table->dirty, c.expectedDirty);
        EXPECT_EQ(table->radiusTerm, c.radiusTerm);
        EXPECT_EQ(table->detailTerm, c.detailTerm);
        EXPECT_EQ(table->width, c.width);
        EXPECT_EQ(table->height, c.height);
    }
}

TEST(KernelTable, AHugeRadiusFillsTheTableWithWholeRingsOnly) {
    // far beyond the packed range: 165 rings would be wanted, 62 whole rings fit
    auto table = std::make_unique<KernelTable>();
    table->prepare(2000, 0, 400, 400);
    EXPECT_EQ(table->count, 992);
    EXPECT_EQ(table->count % kernelDirections, 0);
}

}  // namespace
