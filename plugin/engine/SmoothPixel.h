// The directional smoothing operator: for one pixel it picks, among 16 lines
// through it, the one along which the neighbours agree best, and averages along
// that line only. Portable: no Windows header.
#pragma once

#include <cstdint>
#include <optional>

// Channels per pixel of a working buffer.
constexpr int workChannels = 3;

// One pixel of a working buffer: channel values times 16 (0 to 4080).
struct WorkPixel {
    int32_t channel[workChannels];
};

struct KernelTable;

// Smooths the pixel at row y, column x of `from`, a working buffer laid out with
// the kernel table's width and height. No result while the table is clean.
std::optional<WorkPixel> smoothPixel(const KernelTable& table, int32_t y, int32_t x, const int16_t* from);
