/*
 * Runs the smoothing passes plainly over two working buffers, one pixel at a time. smoothPlainly
 * builds a run for a kernel of the given radius at the portable level, allocates both buffers and
 * calls processPixel for every pass, row and pixel. A pass ends over the whole region before the
 * next begins, because each smoothing pass reads neighbours the previous pass wrote. Pass 0 fills
 * B from the source, passes 1 to 4 swap between B and A, and pass 5 stores B.
 */
#include "PixelPasses.h"

#include <cstddef>
#include <memory>
#include <vector>

#include "SmoothPixel.h"
#include "engine/PlainSmoothing.h"
#include "engine/layout/KernelTable.h"
#include "engine/pixels/PixelStore.h"
#include "engine/pipeline/BandPipeline.h"
#include "engine/pipeline/SmoothingRun.h"

namespace {

int16_t* workPixelAt(const SmoothingRun& run, int16_t* buffer, int32_t y, int32_t x) {
    // Rows are laid out with the kernel table's width as stride, three values a pixel: with width
    // 10, pixel (2, 3) starts at (2 * 10 + 3) * 3 = 69.
    return buffer + (static_cast<ptrdiff_t>(y) * run.kernel->width + x) * workChannels;
}

void fetchPixel(const SmoothingRun& run, const PlainWork& work, int32_t y, int32_t x) {
    const uint8_t* source = sourcePixelAt(run, y, x);
    int16_t* target = workPixelAt(run, work.b, y, x);
    for (int c = 0; c < workChannels; ++c)
        target[c] = static_cast<int16_t>(source[c] * workScale);
}

void smoothInto(const SmoothingRun& run, int32_t y, int32_t x, const int16_t* from, int16_t* to) {
    // smoothPixel reads neighbours from `from`, so the result must go to the other buffer; writing
    // in place would let later pixels see neighbours already smoothed in this pass.
    const WorkPixel smoothed = smoothPixel(*run.kernel, y, x, from);
    int16_t* target = workPixelAt(run, to, y, x);
    for (int c = 0; c < workChannels; ++c)
        target[c] = static_cast<int16_t>(smoothed.channel[c]);
}

void storePixel(const SmoothingRun& run, const PlainWork& work, int32_t y, int32_t x) {
    storeWorkPixel(run, y, x, workPixelAt(run, work.b, y, x));
}

}  // namespace

void processPixel(const SmoothingRun& run, const PlainWork& work, int pass, int32_t y, int32_t x) {
    switch (pass) {
    case 0:
        fetchPixel(run, work, y, x);
        break;
    case 1:
    case 3:
        smoothInto(run, y, x, work.b, work.a);
        break;
    case 2:
    case 4:
        smoothInto(run, y, x, work.a, work.b);
        break;
    case 5:
        storePixel(run, work, y, x);
        break;
    default:
        // a run has six passes; any further pass has nothing to do
        break;
    }
}

void smoothPlainly(const SmoothingImages& images, int32_t width, int32_t height, int32_t radius) {
    SmoothingKernel kernel({radius, 0});
    SmoothingRegion region;
    region.width = width;
    region.height = height;
    const SmoothingRun run = smoothingRunOf(images, region, kernel, nullptr, KernelLevel::portable);
    std::vector<int16_t> workA(static_cast<size_t>(width) * height * workChannels);
    std::vector<int16_t> workB(workA.size());
    const PlainWork work = {workA.data(), workB.data()};
    // The pass is the outer loop so that every pixel of one pass is done before any pixel of the
    // next reads it.
    for (int pass = 0; pass < smoothingPassCount; ++pass)
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                processPixel(run, work, pass, y, x);
}
