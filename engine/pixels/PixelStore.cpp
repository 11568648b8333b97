/*
 * Addresses the run's source, mask and destination rows and writes 8-bit results. Source and mask
 * rows share one rolling slot, found from the region row plus originY, while the destination row
 * comes from the row as given. storeWorkPixel turns working values into bytes, blends them with
 * the source through the selection, and hands them to writeDestination, which writes one pixel or,
 * at zoom 200, a two-by-two block in the preview display. copySourcePixel takes the same route
 * with the source's own values.
 */
#include "engine/pixels/PixelStore.h"

#include <cstddef>

#include "engine/pixels/PixelBlend.h"
#include "engine/pipeline/RollingRows.h"
#include "engine/pipeline/SmoothingRun.h"

namespace {

int32_t displayCoordinate(int32_t regionCoordinate, int32_t displayOffset) {
    // Region x 10 with offset 6 gives 14; values outside the display clamp to its edge.
    const int32_t value = 2 * regionCoordinate - displayOffset;
    if (value < 0)
        return 0;
    return value > previewDisplaySize - 1 ? previewDisplaySize - 1 : value;
}

int32_t nextDisplayCoordinate(int32_t coordinate) {
    // At the last row or column the pair collapses, so the same pixel is written twice.
    return coordinate < previewDisplaySize - 1 ? coordinate + 1 : coordinate;
}

void writePixel(const SmoothingRun& run, int32_t y, int32_t x, const uint8_t value[3], const uint8_t* source) {
    // One byte a sample; x is a display column at zoom 200.
    uint8_t* target = destinationRowAt(run, y) + static_cast<ptrdiff_t>(x) * run.planes;
    target[0] = value[0];
    target[1] = value[1];
    target[2] = value[2];
    // the transparency plane passes through untouched
    if (run.planes > 3)
        target[3] = source[3];
}

// The slot of the source's row behind region row y.
ptrdiff_t sourceSlot(const SmoothingRun& run, int32_t y) {
    return rollingSlot(y + run.originY, run.sourceRowsHeld);
}

}  // namespace

const uint8_t* sourcePixelAt(const SmoothingRun& run, int32_t y, int32_t x) {
    // The column is scaled by both planes and sample bytes, so this serves 16-bit sources too.
    return run.source + sourceSlot(run, y) * run.sourceRowBytes +
           static_cast<ptrdiff_t>(x + run.originX) * run.planes * run.sourceSampleBytes;
}

ptrdiff_t maskRowOffset(const SmoothingRun& run, int32_t y) {
    return sourceSlot(run, y) * run.maskRowBytes;
}

uint8_t* destinationRowAt(const SmoothingRun& run, int32_t y) {
    return run.destination + static_cast<ptrdiff_t>(rollingSlot(y, run.destinationRowsHeld)) * run.destinationRowBytes;
}

uint8_t maskByteAt(const SmoothingRun& run, int32_t y, int32_t x) {
    // Reads one byte a sample, unlike the deep path.
    return run.mask[maskRowOffset(run, y) + x + run.originX];
}

void storeWorkPixel(const SmoothingRun& run, int32_t y, int32_t x, const int16_t* work) {
    const uint8_t* source = sourcePixelAt(run, y, x);
    uint8_t value[3];
    for (int c = 0; c < 3; ++c)
        value[c] = toByte(work[c]);
    if (run.mask) {
        const uint32_t m = maskByteAt(run, y, x);
        for (int c = 0; c < 3; ++c)
            value[c] = static_cast<uint8_t>(blendSelection(source[c], value[c], m, 255));
    }
    writeDestination(run, y, x, value, source);
}

void writeDestination(const SmoothingRun& run, int32_t y, int32_t x, const uint8_t value[3], const uint8_t* source) {
    // Any zoom other than 200 writes a single pixel.
    if (run.zoom != 200) {
        writePixel(run, y, x, value, source);
        return;
    }
    // at 200% a region pixel covers two by two display pixels, kept inside the display
    const int32_t top = displayCoordinate(y, run.displayOffsetY);
    const int32_t left = displayCoordinate(x, run.displayOffsetX);
    const int32_t bottom = nextDisplayCoordinate(top);
    const int32_t right = nextDisplayCoordinate(left);
    writePixel(run, top, left, value, source);
    writePixel(run, top, right, value, source);
    writePixel(run, bottom, left, value, source);
    writePixel(run, bottom, right, value, source);
}

void copySourcePixel(const SmoothingRun& run, int32_t y, int32_t x) {
    const uint8_t* source = sourcePixelAt(run, y, x);
    // The source pixel gives both the colour and the passed-through transparency.
    writeDestination(run, y, x, source, source);
}
