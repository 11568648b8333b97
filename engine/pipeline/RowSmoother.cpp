#include "engine/pipeline/RowSmoother.h"

#include "engine/pipeline/RollingRows.h"
#include "engine/pixels/WorkPixel.h"

namespace {

// Whether the pass's form searches straight from the window's rows, with no
// pair errors in between.
bool searchesFromTheWindow(const SmoothingPass& pass) {
    return pass.plan->fixedRings != 0 && pass.kernels->bestDirectionsFromSamples != nullptr;
}

void smoothRow(const SmoothingPass& pass, RowScratch& scratch, int32_t y, ColumnStrip strip) {
    const SmoothingPlan& plan = *pass.plan;
    // x0 counts from the strip's first column, as the window does
    int16_t* target =
        pass.to + (static_cast<size_t>(rollingSlot(y, pass.toRowsHeld)) * pass.width + strip.first) * workChannels;
    const int32_t width = strip.end - strip.first;
    for (int32_t x0 = 0; x0 < width; x0 += chunkColumns) {
        const int32_t columns = width - x0 < chunkColumns ? width - x0 : chunkColumns;
        // the kernels work on whole groups; the window has room for the extra columns
        const int32_t grouped = (columns + kernelGroup - 1) / kernelGroup * kernelGroup;
        if (searchesFromTheWindow(pass)) {
            pass.kernels->bestDirectionsFromSamples(plan, scratch.samples, x0, grouped, scratch.best.data());
        } else {
            pass.kernels->pairErrors(plan, scratch.samples, x0, grouped, scratch.errors.data());
            pass.kernels->bestDirections(plan, scratch.errors.data(), grouped, scratch.best.data());
        }
        pass.kernels->finishColumns(plan, scratch.samples, x0, columns, scratch.best.data(),
                                    target + x0 * workChannels);
    }
}

WindowShape windowShape(const SmoothingPass& pass, ColumnStrip strip) {
    return {pass.from, pass.width, pass.height, pass.plan->reach, strip.first, strip.end, pass.fromRowsHeld};
}

}  // namespace

void prepareScratch(const SmoothingPass& pass, RowScratch& scratch, ColumnStrip strip) {
    scratch.window.reset(windowShape(pass, strip), pass.kernels->spreadPixels);
    scratch.errors.reserveUnkept(pass.plan->offsets.size() * chunkColumns);
    scratch.best.reserveUnkept(chunkColumns);
    scratch.samples.pairs.reserve(pass.plan->offsets.size());
    scratch.samples.lines.reserve(pass.plan->lines.size());
}

void smoothBand(const SmoothingPass& pass, RowScratch& scratch, int32_t firstRow, int32_t endRow, ColumnStrip strip) {
    // every pass starts at row 0: rows held from before then are another pass's
    if (firstRow == 0 || !scratch.window.has(windowShape(pass, strip)))
        prepareScratch(pass, scratch, strip);
    for (int32_t y = firstRow; y < endRow; ++y) {
        scratch.window.centreOn(y);
        addressSamples(*pass.plan, scratch.window, scratch.samples, !searchesFromTheWindow(pass));
        smoothRow(pass, scratch, y, strip);
    }
}
