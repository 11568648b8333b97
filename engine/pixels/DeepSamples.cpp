/*
 * Moves 16-bit samples into and out of the working values. fetchDeepRow reads red, green and blue
 * of each region pixel as 16-bit samples, skipping any further planes. storeDeepRow turns working
 * values into the destination's depth and, with a selection, brings both the mask and the source
 * sample to that depth before blending them. A fourth plane is copied at the destination's depth,
 * never smoothed.
 */
#include "engine/pixels/DeepSamples.h"

#include <cstddef>

#include "engine/pixels/PixelBlend.h"
#include "engine/pixels/PixelStore.h"
#include "engine/pipeline/SmoothingRun.h"

namespace {

constexpr uint32_t deepMaximum = 65535;
constexpr uint32_t byteMaximum = 255;

uint32_t sampleAt(const uint8_t* pixel, int32_t index, int32_t sampleBytes) {
    // Index counts samples, not bytes; two-byte samples are read in the machine's byte order.
    if (sampleBytes == 2)
        return reinterpret_cast<const uint16_t*>(pixel)[index];
    return pixel[index];
}

void putSample(uint8_t* pixel, int32_t index, int32_t sampleBytes, uint32_t value) {
    if (sampleBytes == 2)
        reinterpret_cast<uint16_t*>(pixel)[index] = static_cast<uint16_t>(value);
    else
        pixel[index] = static_cast<uint8_t>(value);
}

// A source or mask sample as the destination holds its samples: a 16-bit
// sample as the 8-bit route would store it, an 8-bit one widened exactly.
uint32_t atDestinationDepth(uint32_t sample, int32_t sampleBytes, int32_t destinationBytes) {
    if (sampleBytes == destinationBytes)
        return sample;
    // Widening multiplies by 257, so 8-bit 200 becomes 51400; narrowing passes through the working
    // value so the byte matches the 8-bit route's store.
    return destinationBytes == 2 ? sample * 257 : toByte(deepToWork(sample));
}

// A plane that is not smoothed (transparency, the selection) at the
// destination's depth: rounded, not as smoothed values are stored.
uint32_t passedThrough(uint32_t sample, int32_t sampleBytes, int32_t destinationBytes) {
    if (sampleBytes == destinationBytes)
        return sample;
    // Plain rounding: 16-bit 32768 gives (32768 x 255 + 32767) / 65535 = 128.
    return destinationBytes == 2 ? sample * 257 : (sample * byteMaximum + deepMaximum / 2) / deepMaximum;
}

uint32_t maskValueAt(const SmoothingRun& run, int32_t y, int32_t x) {
    const uint8_t* row = run.mask + maskRowOffset(run, y);
    // The mask shares the source's slot and origin, one sample per pixel, so x is shifted by
    // originX.
    return sampleAt(row, x + run.originX, run.maskSampleBytes);
}

}  // namespace

void fetchDeepRow(const SmoothingRun& run, int32_t y, int16_t* target) {
    const uint8_t* source = sourcePixelAt(run, y, 0);
    // Samples are always read as two bytes here, stepping by planes to skip a fourth plane; target
    // takes width x 3 values.
    for (int32_t x = 0; x < run.width; ++x, target += 3)
        for (int c = 0; c < 3; ++c)
            target[c] = deepToWork(sampleAt(source, x * run.planes + c, 2));
}

void storeDeepRow(const SmoothingRun& run, int32_t y, const int16_t* work) {
    const int32_t sourceBytes = run.sourceSampleBytes;
    const int32_t destinationBytes = run.destinationSampleBytes;
    // The mask is brought to the destination's depth first, so this is its full value too.
    const uint32_t maximum = destinationBytes == 2 ? deepMaximum : byteMaximum;
    const uint8_t* source = sourcePixelAt(run, y, 0);
    uint8_t* target = destinationRowAt(run, y);
    for (int32_t x = 0; x < run.width; ++x, work += 3) {
        const int32_t first = x * run.planes;
        for (int c = 0; c < 3; ++c) {
            uint32_t value = destinationBytes == 2 ? workToDeep(work[c]) : toByte(work[c]);
            if (run.mask) {
                // A full 16-bit mask of 65535 becomes 255 at 8 bits, equal to maximum, so the
                // smoothed value is taken whole.
                const uint32_t m = passedThrough(maskValueAt(run, y, x), run.maskSampleBytes, destinationBytes);
                const uint32_t s =
                    atDestinationDepth(sampleAt(source, first + c, sourceBytes), sourceBytes, destinationBytes);
                value = blendSelection(s, value, m, maximum);
            }
            putSample(target, first + c, destinationBytes, value);
        }
        if (run.planes > 3)
            putSample(target, first + 3, destinationBytes,
                      passedThrough(sampleAt(source, first + 3, sourceBytes), sourceBytes, destinationBytes));
    }
}
