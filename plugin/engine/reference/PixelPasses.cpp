/*
 * Smooths an image held in memory in six passes over every pixel, sharing processPixel as the step
 * each pass takes. Pass 0 scales source bytes into workB, passes 1 to 4 smooth back and forth
 * between workB and workA, and pass 5 stores from workB. The kernel table's dirty flag links runs:
 * while it is clear, pass 0 keeps what workB already holds.
 */
#include "PixelPasses.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "SmoothPixel.h"
#include "plugin/engine/KernelTable.h"
#include "plugin/engine/PixelStore.h"
#include "plugin/engine/SmoothingPass.h"
#include "plugin/engine/SmoothingRun.h"

namespace {

int16_t* workPixelAt(const SmoothingRun& run, int16_t* buffer, int32_t y, int32_t x) {
    // Offsets by the kernel's width with workChannels values per pixel: at width 10, y 2 and x 3
    // give (2 * 10 + 3) * workChannels; the ptrdiff_t cast keeps y * width from overflowing int.
    return buffer + (static_cast<ptrdiff_t>(y) * run.kernel->width + x) * workChannels;
}

void fetchPixel(const SmoothingRun& run, int32_t y, int32_t x) {
    // A clean kernel means workB still holds this pixel's last smoothed result, so reloading it
    // would undo that result.
    if (!run.kernel->dirty)
        return;
    const uint8_t* source = sourcePixelAt(run, y, x);
    int16_t* target = workPixelAt(run, run.workB, y, x);
    for (int c = 0; c < workChannels; ++c)
        target[c] = static_cast<int16_t>(source[c] * workScale);
}

void smoothInto(const SmoothingRun& run, int32_t y, int32_t x, const int16_t* from, int16_t* to) {
    const std::optional<WorkPixel> smoothed = smoothPixel(*run.kernel, y, x, from);
    // Without a smoothed value the target pixel keeps whatever the buffer already held.
    if (!smoothed)
        return;
    int16_t* target = workPixelAt(run, to, y, x);
    for (int c = 0; c < workChannels; ++c)
        target[c] = static_cast<int16_t>(smoothed->channel[c]);
}

void storePixel(const SmoothingRun& run, int32_t y, int32_t x) {
    // the cached result stays valid from here on, even if the run is cut short
    run.kernel->dirty = 0;
    storeWorkPixel(run, y, x, workPixelAt(run, run.workB, y, x));
}

}  // namespace

void processPixel(const SmoothingRun& run, int pass, int32_t y, int32_t x) {
    if (run.sourceOnly) {
        if (pass == 0)
            copySourcePixel(run, y, x);
        return;
    }
    switch (pass) {
    case 0:
        fetchPixel(run, y, x);
        break;
    case 1:
    case 3:
        // The buffers alternate so each pass reads only what the previous pass finished, and pass
        // 4 leaves the result in workB for pass 5.
        smoothInto(run, y, x, run.workB, run.workA);
        break;
    case 2:
    case 4:
        smoothInto(run, y, x, run.workA, run.workB);
        break;
    case 5:
        storePixel(run, y, x);
        break;
    default:
        // a run has six passes; any further pass has nothing to do
        break;
    }
}

void smoothPlainly(const WholeImage& image, int radius, uint8_t* output, int outputRowBytes) {
    // the table is large: on the heap
    auto kernel = std::make_unique<KernelTable>();
    kernel->prepare(kernelKeyOf(radius, 0), image.width, image.height);
    // Forces pass 0 to load the source, whatever state the table was left in.
    kernel->dirty = 1;
    std::vector<int16_t> workA(static_cast<size_t>(image.width) * image.height * workChannels);
    std::vector<int16_t> workB(workA.size());
    SmoothingRun run;
    run.source = image.pixels;
    run.sourceRowBytes = image.rowBytes;
    run.mask = image.mask;
    run.maskRowBytes = image.maskRowBytes;
    run.destination = output;
    run.destinationRowBytes = outputRowBytes;
    run.planes = image.planes;
    run.width = image.width;
    run.height = image.height;
    run.workA = workA.data();
    run.workB = workB.data();
    run.kernel = kernel.get();
    // Passes are the outer loop, so every pixel finishes one pass before any pixel starts the
    // next.
    for (int pass = 0; pass < smoothingPassCount; ++pass)
        for (int32_t y = 0; y < image.height; ++y)
            for (int32_t x = 0; x < image.width; ++x)
                processPixel(run, pass, y, x);
}
