// The six passes done plainly, one pixel at a time: the reference the row
// engine is held to and the benchmark measures it against. Not part of the
// plug-in. Portable: no Windows header.
#pragma once

#include <cstdint>

struct SmoothingRun;

// The two working buffers of the plain passes: width x height pixels of the
// run's region, three values each. The fetch fills B, passes 1 and 3 smooth
// B into A, passes 2 and 4 A into B, and the store reads B.
struct PlainWork {
    int16_t* a;
    int16_t* b;
};

// Does the work of `pass` for region pixel (y, x).
void processPixel(const SmoothingRun& run, const PlainWork& work, int pass, int32_t y, int32_t x);
