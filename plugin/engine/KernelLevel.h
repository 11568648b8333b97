// The forms of the row kernels, and which of them this processor runs.
// Portable: no Windows header.
#pragma once

// In order of speed: a processor that runs one level runs every lower one.
enum class KernelLevel { portable, sse2, avx2 };

// Whether this build and this processor can run the level.
bool kernelLevelAvailable(KernelLevel level);
// The fastest level this processor runs, looked up once.
KernelLevel fastestKernelLevel();
