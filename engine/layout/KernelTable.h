// The directional kernel: sample positions on 16 lines through a pixel and two
// gaussian weights per ring, made for the settings and region of a run.
// Portable: no Windows header.
#pragma once

#include <cstdint>

#include "engine/layout/KernelSize.h"

// The kernel's keys for the user's settings: the slider's 0 already smooths
// with three rings, and detail counts squared.
struct KernelKey {
    int32_t radiusTerm = 0;
    int32_t detailTerm = 0;
};

constexpr KernelKey kernelKeyOf(int32_t radius, int32_t detail) {
    return {radius + 18, detail * detail};
}

struct KernelTable {
    // Stores the keys and builds the entries for them.
    void prepare(KernelKey key, int32_t regionWidth, int32_t regionHeight);

    // Keys: radius value + 18, detail value squared, region width and height.
    int32_t radiusTerm = -1;
    int32_t detailTerm = -1;
    int32_t width = -1;
    int32_t height = -1;
    int32_t count = 0;
    // Entry k: ring k / 16 + 1, direction k % 16; it stands for the samples at +(dy, dx) and -(dy, dx).
    int32_t offset[kernelCapacity] = {};
    int32_t wideWeight[kernelCapacity] = {};
    int32_t narrowWeight[kernelCapacity] = {};
    int32_t dy[kernelCapacity] = {};
    int32_t dx[kernelCapacity] = {};
    // Entries exist for the ring distances 1 to rings - 1.
    int32_t rings = 0;
};

// Integer gaussian weight of distance a - b for a spread, computed in double precision.
int32_t kernelWeight(int32_t a, int32_t b, int32_t spread);
