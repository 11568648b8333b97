// Where every sample the row kernels read lies in a row's window, at the
// strip's first column: worked out once a row, not once a chunk of columns.
// Portable: no Windows header.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/pipeline/RowWindow.h"
#include "engine/layout/SmoothingPlan.h"

// The two samples of one plan offset, in the red-green, the blue and the
// blue-alone planes.
struct PairAddresses {
    const int16_t* plusRedGreen;
    const int16_t* plusBlue;
    const int16_t* minusRedGreen;
    const int16_t* minusBlue;
    const int16_t* plusBlueAlone;
    const int16_t* minusBlueAlone;
};

// The two samples of one line entry, in the plane of whole pixels.
struct LineAddresses {
    const int16_t* plus;
    const int16_t* minus;
};

struct RowSamples {
    const int16_t* centreRedGreen = nullptr;
    const int16_t* centreBlue = nullptr;
    const int16_t* centrePixels = nullptr;
    const int16_t* centreBlueAlone = nullptr;
    // The window's rows of red and green, and of blue and zero, at the
    // strip's first column: index dy gives the row dy away from the centre's.
    const int16_t* const* redGreenRows = nullptr;
    const int16_t* const* blueRows = nullptr;
    // One per plan offset.
    std::vector<PairAddresses> pairs;
    // One per plan line entry.
    std::vector<LineAddresses> lines;
};

// Fills `samples` for the row the window is centred on; the pairs' addresses
// only when asked for (a search straight from the window's rows needs none).
void addressSamples(const SmoothingPlan& plan, const RowWindow& window, RowSamples& samples, bool withPairs = true);
