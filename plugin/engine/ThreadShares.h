// How the threads of a run share a pass: bands of rows, or strips of columns
// in whole groups of the row kernels' columns. Portable: no Windows header.
#pragma once

#include <cstdint>

#include "plugin/engine/EngineThreads.h"
#include "plugin/engine/RowKernels.h"
#include "plugin/engine/RowSmoother.h"
#include "plugin/engine/RowWorkers.h"
#include "plugin/engine/SmoothingRun.h"

// Below about this many sample reads a pass is done sooner on one thread than
// by waking the helpers.
constexpr double threadedWork = 5000;

// Rows first up to (not including) end.
struct RowBand {
    int32_t first;
    int32_t end;
};

// Thread t's share of the rows: near-equal bands, top to bottom.
inline RowBand bandOf(int32_t firstRow, int32_t endRow, int thread, int threads) {
    const int64_t rows = endRow - firstRow;
    return {firstRow + static_cast<int32_t>(rows * thread / threads),
            firstRow + static_cast<int32_t>(rows * (thread + 1) / threads)};
}

// Thread t's share of the columns: near-equal strips, left to right, whole
// groups of the row kernels' columns.
inline ColumnStrip stripOf(int32_t width, int thread, int threads) {
    const auto boundary = [&](int t) {
        const int64_t groups = (static_cast<int64_t>(width) + kernelGroup - 1) / kernelGroup;
        const int32_t column = static_cast<int32_t>(groups * t / threads) * kernelGroup;
        return column < width ? column : width;
    };
    return {boundary(thread), boundary(thread + 1)};
}

// The helpers to share `work` sample reads with, or null when one thread does better.
inline RowWorkers* helpersFor(const SmoothingRun& run, double work) {
    if (work < threadedWork || !run.threads)
        return nullptr;
    return run.threads->workers();
}

// Calls task(band, thread) for every thread's band of the rows.
template <typename BandTask>
void inBands(RowWorkers* helpers, int32_t firstRow, int32_t endRow, const BandTask& task) {
    if (!helpers || endRow - firstRow < 2) {
        task(RowBand{firstRow, endRow}, 0);
        return;
    }
    const int threads = helpers->threadCount();
    helpers->runOnAll([&](int thread) { task(bandOf(firstRow, endRow, thread, threads), thread); });
}
