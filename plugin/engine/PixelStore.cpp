/*
 * Maps region pixels to host memory and writes results to the output. Source and mask reads add
 * the engine state's origin to (y, x) and step by its row strides. Writes go to the output either
 * one to one or, at zoom 200, as two-by-two blocks clamped into the preview display, each pixel
 * through writePixel, which also carries a fourth plane over from the source.
 */
#include "PixelStore.h"

#include <cstddef>

#include "plugin/host/FilterJob.h"

namespace {

int32_t displayCoordinate(int32_t regionCoordinate, int32_t displayOffset) {
    // Worked: with offset 10, region coordinate 7 maps to 4 and its block covers 4 and 5;
    // coordinate 2 maps to -6 and is clamped to 0.
    const int32_t value = 2 * regionCoordinate - displayOffset;
    if (value < 0)
        return 0;
    return value > previewDisplaySize - 1 ? previewDisplaySize - 1 : value;
}

int32_t nextDisplayCoordinate(int32_t coordinate) {
    // On the last display row or column the block's second half lands on the same pixel again, so
    // nothing is written past the display's edge.
    return coordinate < previewDisplaySize - 1 ? coordinate + 1 : coordinate;
}

void writePixel(const FilterJob& job, int32_t y, int32_t x, const uint8_t value[3], const uint8_t* source) {
    uint8_t* target = job.outputPixels + static_cast<ptrdiff_t>(y) * job.outputRowBytes +
                      static_cast<ptrdiff_t>(x) * job.planes;
    target[0] = value[0];
    target[1] = value[1];
    target[2] = value[2];
    // the transparency plane passes through untouched
    if (job.planes > 3)
        target[3] = source[3];
}

}  // namespace

const uint8_t* sourcePixelAt(const FilterJob& job, int32_t y, int32_t x) {
    const EngineState& state = engineState;
    return state.sourcePixels + static_cast<ptrdiff_t>(y + state.originY) * state.sourceRowBytes +
           static_cast<ptrdiff_t>(x + state.originX) * job.planes;
}

bool maskPresent() {
    return engineState.maskPixels != nullptr;
}

uint8_t maskByteAt(int32_t y, int32_t x) {
    const EngineState& state = engineState;
    return state.maskPixels[static_cast<ptrdiff_t>(y + state.originY) * state.maskRowBytes + x + state.originX];
}

void writeDestination(const FilterJob& job, int32_t y, int32_t x, const uint8_t value[3], const uint8_t* source) {
    if (engineState.zoom != 200) {
        writePixel(job, y, x, value, source);
        return;
    }
    // at 200% a region pixel covers two by two display pixels, kept inside the display
    const int32_t top = displayCoordinate(y, engineState.displayOffsetY);
    const int32_t left = displayCoordinate(x, engineState.displayOffsetX);
    const int32_t bottom = nextDisplayCoordinate(top);
    const int32_t right = nextDisplayCoordinate(left);
    writePixel(job, top, left, value, source);
    writePixel(job, top, right, value, source);
    writePixel(job, bottom, left, value, source);
    writePixel(job, bottom, right, value, source);
}
