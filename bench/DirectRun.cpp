#include "DirectRun.h"

#include <algorithm>
#include <thread>

#include "engine/pipeline/BandPipeline.h"
#include "engine/pipeline/EngineThreads.h"
#include "engine/layout/KernelTable.h"
#include "engine/pixels/RowTransfer.h"
#include "engine/pipeline/SmoothingRun.h"
#include "engine/reference/PixelPasses.h"

namespace {

void plainRows(const SmoothingRun& run, const PlainWork& work, int pass, int firstRow, int endRow) {
    for (int y = firstRow; y < endRow; ++y)
        for (int x = 0; x < run.width; ++x)
            processPixel(run, work, pass, y, x);
}

void plainPass(const SmoothingRun& run, const PlainWork& work, int pass, int threads) {
    if (threads < 2 || pass == smoothingPassCount - 1) {
        plainRows(run, work, pass, 0, run.height);
        return;
    }
    std::vector<std::thread> helpers;
    for (int t = 0; t < threads; ++t) {
        const int first = run.height * t / threads;
        const int end = run.height * (t + 1) / threads;
        helpers.emplace_back(plainRows, std::cref(run), std::cref(work), pass, first, end);
    }
    for (std::thread& helper : helpers)
        helper.join();
}

void plainPasses(const SmoothingRun& run, int threads, WorkBuffers& buffers) {
    const size_t values = static_cast<size_t>(run.width) * run.height * 3;
    buffers.workA.resize(values);
    buffers.workB.resize(values);
    const PlainWork work = {buffers.workA.data(), buffers.workB.data()};
    for (int pass = 0; pass < smoothingPassCount; ++pass)
        plainPass(run, work, pass, threads);
}

// As the dialog's preview: the region smoothed whole, then stored in steps.
void rowPasses(SmoothingRun run, const DirectRun& how, WorkBuffers& buffers) {
    if (!buffers.threads || buffers.threads->threadCount() != how.threads)
        buffers.threads = std::make_unique<EngineThreads>(how.threads);
    run.threads = buffers.threads.get();
    run.kernelLevel = how.level;
    const BandLayout layout = bandLayoutOf(run);
    buffers.rows.resize(layout.values);
    buffers.smoothed.resize(static_cast<size_t>(run.width) * run.height * 3);
    smoothPasses(run, layout, buffers.rows.data(), buffers.smoothed.data(), BandSteps());
    for (int row = 0; row < run.height; row += how.chunkRows)
        storeRows(run, buffers.smoothed.data(), 0, row, std::min(row + how.chunkRows, run.height));
}

SmoothingRun wholeImageRun(const Image& image, KernelTable& kernel, Image& output) {
    SmoothingRun run;
    run.source = image.pixels.data();
    run.sourceRowBytes = image.rowBytes();
    run.destination = output.pixels.data();
    run.destinationRowBytes = output.rowBytes();
    run.planes = image.channels;
    run.width = image.width;
    run.height = image.height;
    run.kernel = &kernel;
    return run;
}

}  // namespace

void runStreamed(const Image& image, int radius, int threads, int bandRows, Image& output) {
    KernelTable kernel;
    kernel.prepare(kernelKeyOf(radius, 0), image.width, image.height);
    EngineThreads helpers(threads);
    SmoothingRun run = wholeImageRun(image, kernel, output);
    run.threads = &helpers;
    const BandLayout layout = bandLayoutOf(run, bandRows);
    std::vector<int16_t> rows(layout.values);
    streamPasses(run, layout, rows.data(), BandSteps());
}

void runDirectly(const Image& image, int radius, const DirectRun& how, WorkBuffers& buffers, Image& output) {
    KernelTable& kernel = *buffers.kernel;
    kernel.prepare(kernelKeyOf(radius, 0), image.width, image.height);
    const SmoothingRun run = wholeImageRun(image, kernel, output);
    if (how.plain)
        plainPasses(run, how.threads, buffers);
    else
        rowPasses(run, how, buffers);
}
