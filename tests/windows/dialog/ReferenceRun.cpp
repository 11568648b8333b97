/*
 * Computes what the engine alone makes of a rectangle of an image. crop copies the rectangle's
 * pixel rows, and its mask rows if there are any, into a new TestImage. referenceRun then
 * describes that copy in a FilterRecord, loads the given settings into a context that has no
 * dialog and runs the filter once, returning the output buffer.
 */
#include "ReferenceRun.h"

#include <cstring>
#include <memory>

#include "plugin/host/RunFilter.h"
#include "plugin/settings/ParameterBlock.h"

namespace {

TestImage crop(const TestImage& image, int originX, int originY, int width, int height) {
    TestImage part;
    part.width = width;
    part.height = height;
    part.planes = image.planes;
    for (int y = 0; y < height; ++y) {
        // The row start is ((y + originY) * image.width + originX) * planes. For origin (10, 5),
        // width 100 and 3 planes, the first row begins at byte 1530.
        const auto* row = &image.pixels[(static_cast<size_t>(y + originY) * image.width + originX) * image.planes];
        part.pixels.insert(part.pixels.end(), row, row + static_cast<size_t>(width) * image.planes);
        if (!image.mask.empty()) {
            const auto* maskRow = &image.mask[static_cast<size_t>(y + originY) * image.width + originX];
            part.mask.insert(part.mask.end(), maskRow, maskRow + width);
        }
    }
    return part;
}

}  // namespace

std::vector<uint8_t> referenceRun(const TestImage& image, int originX, int originY, int width, int height,
                                  const uint8_t* block) {
    TestImage part = crop(image, originX, originY, width, height);
    std::vector<uint8_t> result(part.pixels.size());
    FilterRecord record = {};
    record.imageSize.h = static_cast<int16_t>(width);
    record.imageSize.v = static_cast<int16_t>(height);
    record.planes = static_cast<int16_t>(part.planes);
    record.inData = part.pixels.data();
    record.inRowBytes = width * part.planes;
    record.outData = result.data();
    record.outRowBytes = record.inRowBytes;
    if (!part.mask.empty()) {
        record.haveMask = 1;
        record.maskData = part.mask.data();
        record.maskRowBytes = width;
    }
    PlugInContext context(&record, productRegistryKey, productBlockId, productBlockTag, ParameterLayout,
                          parameterBlockSize);
    context.planes = part.planes;
    // The copy takes blockBufferSize bytes, so block must hold at least that many.
    std::memcpy(context.block, block, blockBufferSize);
    auto job = std::make_unique<FilterJob>(&context);

    // a context without a dialog runs as the final run does
    runFilter(*job);
    // The job is detached before the unique_ptr destroys it on return.
    job->detach();
    return result;
}
