// The row kernels of a level, and the levels the processor offers.
#include "engine/kernels/RowKernels.h"

#include "engine/kernels/avx2/Avx2Form.h"
#include "engine/kernels/avx512/Avx512Form.h"
#include "engine/kernels/sse2/Sse2Form.h"

namespace {

#if defined(__i386__) || defined(__x86_64__)
// each form's own list of features, the one its region is compiled for
bool processorHas(KernelLevel level) {
    // Feature tests read what __builtin_cpu_init fills in, so it runs before any of them.
    __builtin_cpu_init();
    if (level == KernelLevel::avx512)
        return GLISSADE_PROCESSOR_OFFERS(AVX512_FORM_FEATURES);
    if (level == KernelLevel::avx2)
        return GLISSADE_PROCESSOR_OFFERS(AVX2_FORM_FEATURES);
    if (level == KernelLevel::sse2)
        return GLISSADE_PROCESSOR_OFFERS(SSE2_FORM_FEATURES);
    // Any other level, the portable one, needs no feature.
    return true;
}

const RowKernels& kernelsFor(KernelLevel level) {
    if (level == KernelLevel::avx512)
        return avx512RowKernels;
    if (level == KernelLevel::avx2)
        return avx2RowKernels;
    return level == KernelLevel::sse2 ? sse2RowKernels : portableRowKernels;
}
#else
// Outside x86 builds only the portable level is offered.
bool processorHas(KernelLevel level) {
    return level == KernelLevel::portable;
}

// Every level maps to the portable table, the only one built here.
const RowKernels& kernelsFor(KernelLevel) {
    return portableRowKernels;
}
#endif

}  // namespace

bool kernelLevelAvailable(KernelLevel level) {
    return processorHas(level);
}

KernelLevel fastestKernelLevel() {
    // A function-local static, so the processor is probed once, on the first call, trying the
    // widest form first and falling back level by level.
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
    // Levels compare in KernelLevel's order, so a request above what the processor offers drops to
    // the fastest it has: asking for avx512 on a processor with only AVX2 gets the AVX2 table.
    return kernelsFor(level > fastest ? fastest : level);
}
