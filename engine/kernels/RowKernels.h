// The hot loops of smoothing a row, in a portable form and in SSE2, AVX2
// (with FMA) and AVX-512 forms chosen at run time by what the processor
// offers; each form gives only its table of kernels. Every form gives the
// same numbers: pair errors are exact 32-bit integers, and direction errors are
// summed exactly (in 64-bit integers, or in SSE2 doubles, whose sums stay below
// 2^53 and so need no rounding), or roughly in floats with an exact second look
// at every column whose choice the rounding could change. No choice depends on
// the precision or rounding the host left the floating-point units at.
// Portable: no Windows header.
#pragma once

#include <cstdint>

#include "engine/Smoothing.h"
#include "engine/pipeline/RowSamples.h"
#include "engine/layout/SmoothingPlan.h"

// Columns smoothed at a time: the pair errors of one chunk stay in the cache.
constexpr int32_t chunkColumns = 64;
// Kernels work on whole groups of this many columns; a window has room for the overrun.
constexpr int32_t kernelGroup = 8;

// best[i] = the direction of least weighted error at chunk column i below
// count, the lower one on a tie, compared straight from the samples; for
// plans with fixed rings (SmoothingPlan::fixedRings).
using BestDirectionsFromSamples = void (*)(const SmoothingPlan& plan, const RowSamples& samples, int32_t x0,
                                           int32_t count, int32_t* best);

struct RowKernels {
    // For every plan offset k and chunk column i below `count` (a multiple of
    // kernelGroup): errors[k * chunkColumns + i] = the squared distances of the
    // pair's two samples from the centre at column x0 + i, summed.
    void (*pairErrors)(const SmoothingPlan& plan, const RowSamples& samples, int32_t x0, int32_t count,
                       int32_t* errors);
    // best[i] = the direction of least weighted error at chunk column i, the
    // lower one on a tie.
    void (*bestDirections)(const SmoothingPlan& plan, const int32_t* errors, int32_t count, int32_t* best);
    // Smooths chunk columns 0 to count - 1 along their best lines into target
    // (the pixel at column x0 of the output row).
    void (*finishColumns)(const SmoothingPlan& plan, const RowSamples& samples, int32_t x0, int32_t count,
                          const int32_t* best, int16_t* target);
    // Copies a working-buffer row into a window's planes.
    SpreadPixels spreadPixels;
    // Where a form has it (else null), what pairErrors and bestDirections
    // give together, without the pair errors.
    BestDirectionsFromSamples bestDirectionsFromSamples = nullptr;
};

// The kernels of a level; a level the processor lacks gets the fastest it has.
const RowKernels& rowKernelsFor(KernelLevel level);

// The forms themselves; the SIMD ones exist only in x86 builds.
extern const RowKernels portableRowKernels;
extern const RowKernels sse2RowKernels;
extern const RowKernels avx2RowKernels;
extern const RowKernels avx512RowKernels;
