/*
 * Drives the smoothing engine on a whole image in one of two ways, on WorkBuffers the caller keeps
 * between calls. plainPasses runs every pass pixel by pixel over two working buffers, starting
 * threads anew for each pass. rowPasses builds SmoothingPasses over the region, smooths it whole
 * into the smoothed buffer, then stores it in chunkRows steps, reusing the kept kernel and worker
 * pool. runStreamed makes its own kernel, pool and rows and streams bands instead. runDirectly
 * sets the kept kernel to the radius before either path reads it.
 */
#include "DirectRun.h"

#include <algorithm>
#include <thread>

#include "engine/pipeline/SmoothingRun.h"
#include "engine/reference/PixelPasses.h"

namespace {

void plainRows(const SmoothingRun& run, const PlainWork& work, int pass, int firstRow, int endRow) {
    for (int y = firstRow; y < endRow; ++y)
        for (int x = 0; x < run.width; ++x)
            processPixel(run, work, pass, y, x);
}

void plainPass(const SmoothingRun& run, const PlainWork& work, int pass, int threads) {
    // The last pass runs on one thread, as does every pass when threads is below 2.
    if (threads < 2 || pass == smoothingPassCount - 1) {
        plainRows(run, work, pass, 0, run.height);
        return;
    }
    std::vector<std::thread> helpers;
    for (int t = 0; t < threads; ++t) {
        // Integer division splits the rows so they cover the height exactly: 3000 rows on 4
        // threads give 0..750, 750..1500, 1500..2250 and 2250..3000.
        const int first = run.height * t / threads;
        const int end = run.height * (t + 1) / threads;
        helpers.emplace_back(plainRows, std::cref(run), std::cref(work), pass, first, end);
    }
    for (std::thread& helper : helpers)
        helper.join();
}

void plainPasses(const SmoothingRun& run, int threads, WorkBuffers& buffers) {
    // Three values per pixel; when a later run has the same size, resize keeps the existing
    // storage.
    const size_t values = static_cast<size_t>(run.width) * run.height * 3;
    buffers.workA.resize(values);
    buffers.workB.resize(values);
    const PlainWork work = {buffers.workA.data(), buffers.workB.data()};
    for (int pass = 0; pass < smoothingPassCount; ++pass)
        plainPass(run, work, pass, threads);
}

SmoothingImages wholeImagesOf(const Image& image, Image& output) {
    SmoothingImages images;
    images.planes = image.channels;
    images.source = {image.pixels.data(), image.rowBytes()};
    images.destination = {output.pixels.data(), output.rowBytes()};
    return images;
}

SmoothingRegion wholeRegionOf(const Image& image) {
    SmoothingRegion region;
    region.width = image.width;
    region.height = image.height;
    return region;
}

// As the dialog's preview: the region smoothed whole, then stored in steps.
void rowPasses(const SmoothingImages& images, const SmoothingRegion& region, const DirectRun& how,
               WorkBuffers& buffers) {
    // The pool is rebuilt only when the thread count changes, so repeated runs keep their threads.
    if (!buffers.workers || buffers.workers->workerCount() != how.threads)
        buffers.workers = std::make_unique<WorkerPool>(how.threads);
    const SmoothingPasses passes(images, region, *buffers.kernel, buffers.workers.get(), {0, how.level});
    buffers.rows.resize(passes.needs().workingValues);
    buffers.smoothed.resize(static_cast<size_t>(region.width) * region.height * 3);
    passes.smoothRegion(buffers.rows.data(), buffers.smoothed.data(), BandSteps());
    // With height 600 and chunkRows 16 this stores 37 steps of 16 rows and a last step of 8.
    for (int row = 0; row < region.height; row += how.chunkRows)
        storeRegionRows(images, region, buffers.workers.get(), buffers.smoothed.data(), row,
                        std::min(row + how.chunkRows, region.height));
}

}  // namespace

void runStreamed(const Image& image, int radius, int threads, int bandRows, Image& output) {
    SmoothingKernel kernel({radius, 0});
    WorkerPool workers(threads);
    const SmoothingPasses passes(wholeImagesOf(image, output), wholeRegionOf(image), kernel, &workers, {bandRows});
    std::vector<int16_t> rows(passes.needs().workingValues);
    passes.streamBands(rows.data(), BandSteps());
}

void runDirectly(const Image& image, int radius, const DirectRun& how, WorkBuffers& buffers, Image& output) {
    // The kept kernel is changed to this radius first, because both paths read it.
    buffers.kernel->change({radius, 0});
    const SmoothingImages images = wholeImagesOf(image, output);
    const SmoothingRegion region = wholeRegionOf(image);
    if (how.plain)
        plainPasses(smoothingRunOf(images, region, *buffers.kernel, nullptr, how.level), how.threads, buffers);
    else
        rowPasses(images, region, how, buffers);
}
