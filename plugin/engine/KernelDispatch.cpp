// The row kernels of a level, and the levels the processor offers.
#include "RowKernels.h"

namespace {

#if defined(__i386__) || defined(__x86_64__)
// On x86 the processor is asked at run time: AVX2 also demands FMA, SSE2 is tested directly, and
// the portable level passes without a test.
bool processorHas(KernelLevel level) {
    // the answer also says whether the system saves the wide registers
    __builtin_cpu_init();
    if (level == KernelLevel::avx2)
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return level != KernelLevel::sse2 || __builtin_cpu_supports("sse2");
}

// Any level other than avx2 or sse2 falls through to the portable kernels.
const RowKernels& kernelsFor(KernelLevel level) {
    if (level == KernelLevel::avx2)
        return avx2RowKernels;
    return level == KernelLevel::sse2 ? sse2RowKernels : portableRowKernels;
}
#else
// Off x86, only the portable level is reported as runnable.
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

// Being a function-local static, the processor is probed once, on the first call; a processor with
// SSE2 but no FMA ends at sse2.
KernelLevel fastestKernelLevel() {
    static const KernelLevel fastest = processorHas(KernelLevel::avx2)   ? KernelLevel::avx2
                                       : processorHas(KernelLevel::sse2) ? KernelLevel::sse2
                                                                         : KernelLevel::portable;
    return fastest;
}

const RowKernels& rowKernelsFor(KernelLevel level) {
    const KernelLevel fastest = fastestKernelLevel();
    // A requested level above what the processor runs is lowered to the fastest one, so avx2 asked
    // on an SSE2-only processor yields the SSE2 kernels.
    return kernelsFor(level > fastest ? fastest : level);
}
