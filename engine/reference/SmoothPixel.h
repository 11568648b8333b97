// The directional smoothing operator, plainly, one pixel at a time: for one
// pixel it picks, among 16 lines through it, the one along which the
// neighbours agree best, and averages along that line only. The row engine
// must give exactly what it gives. Portable: no Windows header.
#pragma once

#include <cstdint>

#include "engine/pixels/WorkPixel.h"

struct KernelTable;

// Smooths the pixel at row y, column x of `from`, a working buffer laid out with
// the kernel table's width and height.
WorkPixel smoothPixel(const KernelTable& table, int32_t y, int32_t x, const int16_t* from);
