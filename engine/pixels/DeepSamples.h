// 16-bit samples into and out of the working values, for images of 16 bits a
// channel (the command-line tool's; an editor hands the plug-in 8-bit images
// only). The smoothing itself is the same at either depth: working values run
// from 0 to 4080, so an 8-bit value v and the 16-bit value v x 257 meet on the
// same working value, v x 16. Portable: no Windows header.
#pragma once

#include <cstdint>

struct SmoothingRun;

// The working value of a 16-bit sample: round(v x 4080 / 65535).
inline int16_t deepToWork(uint32_t sample) {
    return static_cast<int16_t>((sample * 4080u + 32767u) / 65535u);
}

// A working value as a 16-bit sample: round(w x 65535 / 4080), kept within range.
inline uint16_t workToDeep(int32_t workValue) {
    const uint32_t value = workValue < 0 ? 0u : (workValue > 4080 ? 4080u : static_cast<uint32_t>(workValue));
    return static_cast<uint16_t>((value * 65535u + 2040u) / 4080u);
}

// Row y of a 16-bit source into `target`: three working values a pixel.
void fetchDeepRow(const SmoothingRun& run, int32_t y, int16_t* target);

// Row y's working values to the destination where the source or the
// destination holds 16-bit samples: the selection blends at the destination's
// depth with the 8-bit formula scaled to it, and a transparency plane passes
// through at the destination's depth.
void storeDeepRow(const SmoothingRun& run, int32_t y, const int16_t* work);
