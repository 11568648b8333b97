// The row smoother: the rows a thread keeps from one range of rows to the next.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/layout/KernelTable.h"
#include "engine/kernels/RowKernels.h"
#include "engine/pipeline/RowSmoother.h"
#include "engine/layout/SmoothingPlan.h"

namespace {

// A strip's rows carry over from one range of rows to the next within a
// pass, but never into a pass that starts again at row 0, even over the same
// buffer: its pixels may have changed since.
TEST(RowSmoother, RowsHeldFromTheRangeAboveServeOnlyTheSamePass) {
    const int32_t width = 70;
    const int32_t height = 40;
    KernelTable table;
    table.prepare(kernelKeyOf(100, 0), width, height);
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

}  // namespace
