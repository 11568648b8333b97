// The forms of the row kernels, and which of them this processor runs.
// Portable: no Windows header.
#pragma once

// In order of speed: a processor that runs one level runs every lower one.
enum class KernelLevel { portable, sse2, avx2, avx512 };

// Every level, slowest first.
constexpr KernelLevel allKernelLevels[] = {KernelLevel::portable, KernelLevel::sse2, KernelLevel::avx2,
                                           KernelLevel::avx512};

// Whether this build and this processor can run the level.
bool kernelLevelAvailable(KernelLevel level);
// The fastest level this processor runs, looked up once.
KernelLevel fastestKernelLevel();
// A short name for reports: "portable", "SSE2", "AVX2", "AVX-512".
const char* kernelLevelName(KernelLevel level);
