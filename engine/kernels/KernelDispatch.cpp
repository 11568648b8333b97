// The row kernels of a level, and the levels the processor offers.
#include "engine/kernels/RowKernels.h"

namespace {

#if defined(__i386__) || defined(__x86_64__)
bool processorHas(KernelLevel level) {
    // the answer also says whether the system saves the wide registers
    __builtin_cpu_init();
    const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    if (level == KernelLevel::avx512)
        // with VNNI, a squared difference adds to a sum in one instruction;
        // the few processors without it (the first with AVX-512) run AVX2
        return avx2 && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
               __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vnni");
    if (level == KernelLevel::avx2)
        return avx2;
    return level != KernelLevel::sse2 || __builtin_cpu_supports("sse2");
}

const RowKernels& kernelsFor(KernelLevel level) {
    if (level == KernelLevel::avx512)
        return avx512RowKernels;
    if (level == KernelLevel::avx2)
        return avx2RowKernels;
    return level == KernelLevel::sse2 ? sse2RowKernels : portableRowKernels;
}
#else
bool processorHas(KernelLevel level) {
    return level == KernelLevel::portable;
}

const RowKernels& kernelsFor(KernelLevel) {
    return portableRowKernels;
}
#endif

}  // namespace

bool kernelLevelAvailable(KernelLevel level) {
    return processorHas(level);
}

KernelLevel fastestKernelLevel() {
    static const KernelLevel fastest = processorHas(KernelLevel::avx512) ? KernelLevel::avx512
                                       : processorHas(KernelLevel::avx2) ? KernelLevel::avx2
                                       : processorHas(KernelLevel::sse2) ? KernelLevel::sse2
                                                                         : KernelLevel::portable;
    return fastest;
}

const char* kernelLevelName(KernelLevel level) {
    switch (level) {
    case KernelLevel::avx512:
        return "AVX-512";
    case KernelLevel::avx2:
        return "AVX2";
    case KernelLevel::sse2:
        return "SSE2";
    default:
        return "portable";
    }
}

const RowKernels& rowKernelsFor(KernelLevel level) {
    const KernelLevel fastest = fastestKernelLevel();
    return kernelsFor(level > fastest ? fastest : level);
}
