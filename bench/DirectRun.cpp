#include "DirectRun.h"

#include <algorithm>
#include <thread>

#include "plugin/engine/BandPipeline.h"
#include "plugin/engine/EngineThreads.h"
#include "plugin/engine/reference/PixelPasses.h"
#include "plugin/host/FilterJob.h"
#include "plugin/host/JobPasses.h"
#include "plugin/host/PlugInContext.h"

namespace {

void plainRows(const FilterJob& job, int pass, int firstRow, int endRow) {
    const SmoothingRun run = smoothingRunOf(job);
    for (int y = firstRow; y < endRow; ++y)
        for (int x = 0; x < job.regionWidth; ++x)
            processPixel(run, pass, y, x);
}

void plainPass(const FilterJob& job, int pass, int threads) {
    if (threads < 2 || pass == smoothingPassCount - 1) {
        plainRows(job, pass, 0, job.regionHeight);
        return;
    }
    std::vector<std::thread> helpers;
    for (int t = 0; t < threads; ++t) {
        const int first = job.regionHeight * t / threads;
        const int end = job.regionHeight * (t + 1) / threads;
        helpers.emplace_back(plainRows, std::cref(job), pass, first, end);
    }
    for (std::thread& helper : helpers)
        helper.join();
}

void rowPasses(FilterJob& job, const DirectRun& how, WorkBuffers& buffers) {
    if (!buffers.threads || buffers.threads->threadCount() != how.threads)
        buffers.threads = std::make_unique<EngineThreads>(how.threads);
    job.engine.threads = buffers.threads.get();
    SmoothingRun run = smoothingRunOf(job);
    run.kernelLevel = how.level;
    for (int pass = 0; pass < smoothingPassCount; ++pass)
        for (int row = 0; row < run.height; row += how.chunkRows)
            processRows(run, pass, row, std::min(row + how.chunkRows, run.height));
    job.engine.threads = nullptr;
}

void placeImage(const Image& image, WorkBuffers& buffers, EngineState& engine) {
    const size_t values = static_cast<size_t>(image.width) * image.height * 3;
    buffers.workA.resize(values);
    buffers.workB.resize(values);
    engine.sourcePixels = image.pixels.data();
    engine.sourceRowBytes = image.rowBytes();
    engine.workA = buffers.workA.data();
    engine.workB = buffers.workB.data();
}

}  // namespace

void runStreamed(const Image& image, int radius, int threads, int bandRows, Image& output) {
    KernelTable kernel;
    kernel.prepare(kernelKeyOf(radius, 0), image.width, image.height);
    EngineThreads helpers(threads);
    SmoothingRun run;
    run.source = image.pixels.data();
    run.sourceRowBytes = image.rowBytes();
    run.destination = output.pixels.data();
    run.destinationRowBytes = output.rowBytes();
    run.planes = image.channels;
    run.width = image.width;
    run.height = image.height;
    run.kernel = &kernel;
    run.threads = &helpers;
    const BandLayout layout = bandLayoutOf(run, bandRows);
    std::vector<int16_t> rows(layout.values);
    streamPasses(run, layout, rows.data(), BandSteps());
}

void runDirectly(const Image& image, int radius, const DirectRun& how, WorkBuffers& buffers, Image& output) {
    PlugInContext context(nullptr, productRegistryKey, productBlockId, productBlockTag, ParameterLayout,
                          parameterBlockSize);
    FilterJob job(&context);
    placeImage(image, buffers, job.engine);
    job.planes = image.channels;
    job.outputPixels = output.pixels.data();
    job.outputRowBytes = output.rowBytes();
    job.regionWidth = image.width;
    job.regionHeight = image.height;
    kernelTable.prepare(kernelKeyOf(radius, 0), image.width, image.height);
    kernelTable.dirty = 1;
    if (how.plain) {
        for (int pass = 0; pass < smoothingPassCount; ++pass)
            plainPass(job, pass, how.threads);
    } else {
        rowPasses(job, how, buffers);
    }
    job.detach();
}
