// How the threads of a run share a pass: bands of rows, or strips of columns
// in whole groups of the row kernels' columns. Portable: no Windows header.
#pragma once

#include <cstdint>

#include "engine/pipeline/WorkerPoolParts.h"
#include "engine/kernels/RowKernels.h"
#include "engine/pipeline/RowSmoother.h"
#include "engine/pipeline/RowWorkers.h"
#include "engine/pipeline/SmoothingRun.h"

// Below about this many samples read a round is done sooner on one thread
// than by waking the workers; a fetch or a store counts a pixel as one.
constexpr double threadedSamples = 5000;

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

// The workers to share a round of `samples` samples read with, or null when
// one thread does better.
inline RowWorkers* workersFor(const SmoothingRun& run, double samples) {
    if (samples < threadedSamples || !run.threads)
        return nullptr;
    return run.threads->rowWorkers();
}

// The sample reads of smoothing `rows` rows of the run's region.
inline double smoothingReads(const SmoothingRun& run, const SmoothingPlan& plan, int32_t rows) {
    return static_cast<double>(rows) * run.width * (plan.offsets.size() + plan.reach * 2);
}

// The workers to smooth `rows` rows of the run's region with in strips, or
// null: the strips are whole groups of kernel columns, and each must be
// worth a thread.
inline RowWorkers* smoothingWorkersFor(const SmoothingRun& run, const SmoothingPlan& plan, int32_t rows) {
    if (run.width < 2 * kernelGroup)
        return nullptr;
    return workersFor(run, smoothingReads(run, plan, rows));
}

// The threads smoothingWorkersFor would share those rows among, without
// starting any.
inline int smoothingThreadsFor(const SmoothingRun& run, const SmoothingPlan& plan, int32_t rows) {
    if (run.width < 2 * kernelGroup || !run.threads || smoothingReads(run, plan, rows) < threadedSamples)
        return 1;
    return run.threads->workerCount();
}

// Smooths rows firstRow up to endRow: alone in every column, or each thread
// t in its strip of columns with scratch[t].
inline void smoothInStrips(RowWorkers* workers, const SmoothingPass& pass, RowScratch* scratch, int32_t firstRow,
                           int32_t endRow, int32_t width) {
    if (!workers) {
        smoothBand(pass, scratch[0], firstRow, endRow, {0, width});
        return;
    }
    const int threads = workers->threadCount();
    workers->runOnAll([&](int thread) {
        const ColumnStrip strip = stripOf(width, thread, threads);
        if (strip.first < strip.end)
            smoothBand(pass, scratch[thread], firstRow, endRow, strip);
    });
}

// Calls task(band, thread) for every thread's band of the rows.
template <typename BandTask>
void inBands(RowWorkers* workers, int32_t firstRow, int32_t endRow, const BandTask& task) {
    if (!workers || endRow - firstRow < 2) {
        task(RowBand{firstRow, endRow}, 0);
        return;
    }
    const int threads = workers->threadCount();
    workers->runOnAll([&](int thread) { task(bandOf(firstRow, endRow, thread, threads), thread); });
}
