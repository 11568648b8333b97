/*
 * Drives the plain engine as the final run does. The global engineState is pointed at the image
 * and at two working buffers of three int16 values a pixel, and a FilterJob over the whole image
 * calls processPixel for every pixel of each pass in turn. The working pointers are cleared at the
 * end. Each pass starts only after every thread of the previous pass has been joined.
 */
#include "PlainRun.h"

#include <thread>
#include <vector>

#include "plugin/engine/KernelTable.h"
#include "plugin/engine/SmoothingPass.h"
#include "plugin/host/FilterJob.h"
#include "plugin/host/PlugInContext.h"

namespace {

void plainRows(const FilterJob& pattern, int pass, int firstRow, int endRow) {
    FilterJob job = pattern;
    job.pass = pass;
    for (job.row = firstRow; job.row < endRow; ++job.row)
        for (job.column = 0; job.column < job.regionWidth; ++job.column)
            processPixel(job);
}

void plainPass(const FilterJob& job, int pass, int threads) {
    if (threads < 2 || pass == smoothingPassCount - 1) {
        plainRows(job, pass, 0, job.regionHeight);
        return;
    }
    std::vector<std::thread> helpers;
    for (int t = 0; t < threads; ++t) {
        // The row bounds split the height evenly: 1000 rows on 3 threads give 0..333, 333..666 and
        // 666..1000.
        const int first = job.regionHeight * t / threads;
        const int end = job.regionHeight * (t + 1) / threads;
        helpers.emplace_back(plainRows, std::cref(job), pass, first, end);
    }
    for (std::thread& helper : helpers)
        helper.join();
}

}  // namespace

void plainRun(const Image& image, int radius, int threads, Image& output) {
    std::vector<int16_t> workA(static_cast<size_t>(image.width) * image.height * 3);
    std::vector<int16_t> workB(workA.size());
    // engineState is reset first, so no pointer or flag from an earlier run carries over.
    engineState = EngineState{};
    engineState.sourcePixels = image.pixels.data();
    engineState.sourceRowBytes = image.rowBytes();
    engineState.workA = workA.data();
    engineState.workB = workB.data();

    PlugInContext context(nullptr, productRegistryKey, productBlockId, productBlockTag, ParameterLayout,
                          parameterBlockSize);
    FilterJob job(&context);
    job.planes = image.channels;
    job.outputPixels = output.pixels.data();
    job.outputRowBytes = output.rowBytes();
    job.regionWidth = image.width;
    job.regionHeight = image.height;
    kernelTable.prepare(radius + 18, 0, image.width, image.height);
    kernelTable.dirty = 1;
    for (int pass = 0; pass < smoothingPassCount; ++pass)
        plainPass(job, pass, threads);
    job.detach();
    engineState.workA = nullptr;
    engineState.workB = nullptr;
}
