// Picks the row kernels once, by what the processor offers.
#include "RowKernels.h"

namespace {

#if defined(__i386__) || defined(__x86_64__)
bool processorHas(KernelLevel level) {
    // the answer also says whether the system saves the wide registers
    __builtin_cpu_init();
    if (level == KernelLevel::avx2)
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return level != KernelLevel::sse2 || __builtin_cpu_supports("sse2");
}

const RowKernels& kernelsFor(KernelLevel level) {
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

KernelLevel fastestLevel() {
    if (processorHas(KernelLevel::avx2))
        return KernelLevel::avx2;
    return processorHas(KernelLevel::sse2) ? KernelLevel::sse2 : KernelLevel::portable;
}

// Zero-filled until the first run looks at the processor.
struct Choice {
    bool made;
    KernelLevel level;
};
Choice choice;

}  // namespace

bool kernelLevelAvailable(KernelLevel level) {
    return processorHas(level);
}

KernelLevel activeKernelLevel() {
    if (!choice.made)
        choice = {true, fastestLevel()};
    return choice.level;
}

bool chooseKernelLevel(KernelLevel level) {
    if (!kernelLevelAvailable(level))
        return false;
    choice = {true, level};
    return true;
}

const RowKernels& activeRowKernels() {
    return kernelsFor(activeKernelLevel());
}
