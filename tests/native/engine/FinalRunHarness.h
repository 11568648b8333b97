// Runs the final path of the run driver on a test image, as the continue
// selector would after Apply: a host record, a context with a packed block and
// a job with six passes, whose memory comes with guard bands around it.
#pragma once

#include <cstdint>
#include <vector>

#include "TestImages.h"
#include "plugin/host/FilterRecord.h"

// Fill of the bands around the run's memory: the brightest working value, so
// that a sample read from outside its rows changes the result.
constexpr int16_t workGuardValue = 4080;

class WorkerPool;
class FilterJob;

struct FinalRunSetup {
    const TestImage* source = nullptr;
    // A one-plane mask, or null without a selection.
    const TestImage* mask = nullptr;
    int radius = 40;
    int detail = 0;
    // Padding after each output row.
    int outputPadding = 0;
    AbortProc abortProc = nullptr;
    ProgressProc progressProc = nullptr;
    // Lent to the job, as the continue call lends its threads; null: none.
    WorkerPool* threads = nullptr;
    // Whether the run's memory can be had.
    bool memoryRefused = false;
};

struct FinalRunResult {
    int16_t code = 0;
    int outputRowBytes = 0;
    std::vector<uint8_t> output;
    // Blocks the run took from the job's memory, and those it left unreleased.
    int blocksTaken = 0;
    int blocksLeft = 0;
    // Whether the bands around every block kept their fill.
    bool guardsIntact = true;
    // The threads the job held once the run had returned.
    WorkerPool* threadsAfter = nullptr;

    const uint8_t* pixel(int y, int x, int planes) const {
        return output.data() + static_cast<size_t>(y) * outputRowBytes + x * planes;
    }
};

FinalRunResult runFinalPath(const FinalRunSetup& setup);

// The job runFinalPath is running, for the host's callbacks to look at; null between runs.
extern FilterJob* jobInRun;

// The reference's answer for the same setup, in an output laid out alike.
std::vector<uint8_t> referenceOutput(const FinalRunSetup& setup);

// A factory block with the given radius and detail, checksum stamped.
void packSettings(uint8_t* block, int radius, int detail);
