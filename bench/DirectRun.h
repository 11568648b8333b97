// The engine driven directly, as a run drives it, on buffers that stay from
// one run to the next as in the dialog: either plainly, pixel by pixel
// through the reference's processPixel, or as the dialog's preview drives
// the row engine: the region smoothed whole in bands, then stored in steps.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Image.h"
#include "engine/Smoothing.h"

struct DirectRun {
    // Pixel by pixel through the plain engine, else through the row engine.
    bool plain = true;
    int threads = 1;
    // Rows stored at a time: 16 between the preview's polls.
    int chunkRows = 16;
    // The row engine's form; a level the processor lacks runs as its fastest.
    KernelLevel level = fastestKernelLevel();
};

// The plain engine's two working buffers, the row engine's smoothed region,
// rolling rows and kernel (with its plan), and its workers, kept between runs
// as the dialog keeps them from one preview to the next.
struct WorkBuffers {
    std::unique_ptr<SmoothingKernel> kernel = std::make_unique<SmoothingKernel>();
    std::vector<int16_t> workA;
    std::vector<int16_t> workB;
    std::vector<int16_t> smoothed;
    std::vector<int16_t> rows;
    std::unique_ptr<WorkerPool> workers;
};

// Smooths `image` at `radius` into `output` (sized alike) through the band
// pipeline of the final run, with bands of `bandRows` rows (0: as the run
// chooses them).
void runStreamed(const Image& image, int radius, int threads, int bandRows, Image& output);

// Smooths `image` at `radius` into `output` (sized alike). The plain engine
// splits each pass's rows among threads started for that pass, except the
// store pass, which runs on one thread.
void runDirectly(const Image& image, int radius, const DirectRun& how, WorkBuffers& buffers, Image& output);
