/*
 * Turns the client's values into the engine's SmoothingRun and hands it to the band pipeline.
 * transferRunOf copies the image views, the region and the worker threads into a run, and
 * smoothingRunOf adds the kernel's table and plan, prepared for the region's size. bandLayoutOf
 * then sizes the bands, and the needs are read from that layout. SmoothingPasses keeps the run and
 * the layout for streamBands or smoothRegion. smoothRowStream builds rolling buffers of the rows
 * the layout asks for and fills and drains them through the caller's row callbacks.
 */
#include "engine/Smoothing.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/layout/KernelParts.h"
#include "engine/pipeline/BandPipeline.h"
#include "engine/pipeline/RollingRows.h"
#include "engine/pipeline/SmoothingRun.h"
#include "engine/pipeline/WorkerPoolParts.h"
#include "engine/pixels/RowTransfer.h"

SmoothingRun smoothingRunOf(const SmoothingImages& images, const SmoothingRegion& region, SmoothingKernel& kernel,
                            WorkerPool* workers, KernelLevel level) {
    SmoothingRun run = transferRunOf(images, region, workers);
    SmoothingKernel::Parts& parts = kernel.parts();
    // The kernel is prepared before its table and plan are taken, so the run sees them for this
    // region's size; the run holds only pointers, so the kernel must outlive it.
    parts.prepareFor(region.width, region.height);
    run.kernel = &parts.table;
    run.plan = &parts.plan();
    run.kernelLevel = level;
    return run;
}

SmoothingRun transferRunOf(const SmoothingImages& images, const SmoothingRegion& region, WorkerPool* workers) {
    SmoothingRun run;
    run.source = images.source.samples;
    run.sourceRowBytes = images.source.rowBytes;
    run.sourceSampleBytes = images.source.sampleBytes;
    run.sourceRowsHeld = images.source.rowsHeld;
    run.mask = images.mask.samples;
    run.maskRowBytes = images.mask.rowBytes;
    run.maskSampleBytes = images.mask.sampleBytes;
    run.destination = images.destination.samples;
    run.destinationRowBytes = images.destination.rowBytes;
    run.destinationSampleBytes = images.destination.sampleBytes;
    run.destinationRowsHeld = images.destination.rowsHeld;
    run.planes = images.planes;
    run.width = region.width;
    run.height = region.height;
    run.originX = region.originX;
    run.originY = region.originY;
    run.zoom = region.zoom;
    run.displayOffsetX = region.displayOffsetX;
    run.displayOffsetY = region.displayOffsetY;
    // A null pool leaves threads null; copyRegionRows always passes null.
    run.threads = workers ? &workers->parts() : nullptr;
    return run;
}

namespace {

BandNeeds needsOf(const BandLayout& layout) {
    BandNeeds needs;
    needs.workingValues = layout.values;
    needs.sourceRowsHeld = layout.sourceRowsHeld;
    needs.destinationRowsHeld = layout.destinationRowsHeld;
    return needs;
}

}  // namespace

BandNeeds bandNeedsOf(const SmoothingRegion& region, SmoothingKernel& kernel, WorkerPool* workers, BandChoice choice) {
    // Only the layout is wanted, so empty images are enough here; the sizes come from the region,
    // the kernel and the choice.
    const SmoothingRun run = smoothingRunOf(SmoothingImages(), region, kernel, workers, choice.level);
    return needsOf(bandLayoutOf(run, choice.bandRows));
}

struct SmoothingPasses::Parts {
    SmoothingRun run;
    BandLayout layout;
};

SmoothingPasses::SmoothingPasses(const SmoothingImages& images, const SmoothingRegion& region, SmoothingKernel& kernel,
                                 WorkerPool* workers, BandChoice choice)
    : parts_(std::make_unique<Parts>()) {
    parts_->run = smoothingRunOf(images, region, kernel, workers, choice.level);
    // The layout comes from the run just made, so the needs reported are the ones streamBands and
    // smoothRegion use.
    parts_->layout = bandLayoutOf(parts_->run, choice.bandRows);
    needs_ = needsOf(parts_->layout);
}

SmoothingPasses::~SmoothingPasses() = default;

bool SmoothingPasses::streamBands(int16_t* rows, const BandSteps& steps) const {
    return streamPasses(parts_->run, parts_->layout, rows, steps);
}

bool SmoothingPasses::smoothRegion(int16_t* rows, int16_t* smoothed, const BandSteps& steps) const {
    return smoothPasses(parts_->run, parts_->layout, rows, smoothed, steps);
}

void storeRegionRows(const SmoothingImages& images, const SmoothingRegion& region, WorkerPool* workers,
                     const int16_t* smoothed, int32_t firstRow, int32_t endRow) {
    storeRows(transferRunOf(images, region, workers), smoothed, 0, firstRow, endRow);
}

void copyRegionRows(const SmoothingImages& images, const SmoothingRegion& region, int32_t firstRow, int32_t endRow) {
    copySourceRows(transferRunOf(images, region, nullptr), firstRow, endRow);
}

namespace {

// Rows held in a rolling buffer, in the slots where the engine reads and writes them.
class RollingBuffer {
public:
    RollingBuffer(int32_t rows, int32_t rowBytes)
        : rows_(rows), rowBytes_(rowBytes), bytes_(static_cast<size_t>(rows) * rowBytes) {}

    uint8_t* row(int32_t y) { return bytes_.data() + static_cast<size_t>(rollingSlot(y, rows_)) * rowBytes_; }
    ImageRows<uint8_t> rows(int32_t sampleBytes) {
        // rowsHeld is the buffer's row count, so the engine addresses row y in the same slot that
        // row(y) returns.
        return {bytes_.data(), static_cast<int32_t>(rowBytes_), sampleBytes, rows_};
    }

private:
    int32_t rows_;
    size_t rowBytes_;
    std::vector<uint8_t> bytes_;
};

ImageView viewOf(const ImageRows<uint8_t>& rows) {
    return {rows.samples, rows.rowBytes, rows.sampleBytes, rows.rowsHeld};
}

StreamEnd stream(const RowStream& stream, SmoothingKernel& kernel, WorkerPool& workers, BandChoice choice) {
    SmoothingRegion region;
    region.width = stream.width;
    region.height = stream.height;
    const BandNeeds needs = bandNeedsOf(region, kernel, &workers, choice);
    // Zero working values is reported as out of memory before any buffer is allocated.
    if (needs.workingValues == 0)
        return StreamEnd::outOfMemory;
    // an image shorter than the rolling rows needs no more than its own rows
    const int32_t sourceRows = std::min(needs.sourceRowsHeld, stream.height);
    const int32_t destinationRows = std::min(needs.destinationRowsHeld, stream.height);
    const int32_t pixels = stream.width;
    RollingBuffer source(sourceRows, pixels * stream.planes * stream.sourceSampleBytes);
    const bool masked = stream.maskSampleBytes > 0;
    // Without a mask this buffer holds no rows and images.mask stays empty, which means no
    // selection.
    RollingBuffer mask(masked ? sourceRows : 0, pixels * stream.maskSampleBytes);
    RollingBuffer destination(destinationRows, pixels * stream.planes * stream.destinationSampleBytes);
    SmoothingImages images;
    images.planes = stream.planes;
    images.source = viewOf(source.rows(stream.sourceSampleBytes));
    if (masked)
        images.mask = viewOf(mask.rows(stream.maskSampleBytes));
    images.destination = destination.rows(stream.destinationSampleBytes);
    const SmoothingPasses passes(images, region, kernel, &workers, choice);
    std::vector<int16_t> values(passes.needs().workingValues);

    // read counts the rows already fetched, so each fetching call reads on from where the last one
    // stopped, up to endRow, in order.
    int32_t read = 0;
    BandSteps steps;
    steps.fetching = [&](int32_t endRow) {
        for (; read < endRow; ++read)
            if (!stream.readRow(source.row(read), masked ? mask.row(read) : nullptr))
                return false;
        return true;
    };
    steps.stored = [&](int32_t firstRow, int32_t endRow) {
        for (int32_t y = firstRow; y < endRow; ++y)
            if (!stream.writeRow(destination.row(y)))
                return false;
        return true;
    };
    steps.progressed = stream.progressed;
    // Any false callback means the bands did not reach the end, which is reported as stopped.
    return passes.streamBands(values.data(), steps) ? StreamEnd::finished : StreamEnd::stopped;
}

}  // namespace

StreamEnd smoothRowStream(const RowStream& rowStream, SmoothingKernel& kernel, WorkerPool& workers, BandChoice choice) {
    // Missing read or write callbacks stop the run before anything is allocated.
    if (!rowStream.readRow || !rowStream.writeRow)
        return StreamEnd::stopped;
    // an empty image is smoothed once nothing is written
    if (rowStream.width < 1 || rowStream.height < 1)
        return StreamEnd::finished;
    // Any std::exception from stream, not only bad_alloc, is reported as outOfMemory.
    try {
        return stream(rowStream, kernel, workers, choice);
    } catch (const std::exception&) {
        // the rolling rows, the workers or their windows could not be had
        return StreamEnd::outOfMemory;
    }
}
