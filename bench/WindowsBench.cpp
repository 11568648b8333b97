// The engine's speed table as Windows code, for comparing the 32-bit plug-in
// with the 64-bit one on one machine: the same table as glissade_bench, every
// kernel form's bytes held to the plain engine's, without the peer filter
// (not built for Windows), the memory figures or the tool.
//   glissade_bench_windows [--quick]
//   glissade_bench_windows --preview RADIUS THREADS RUNS [FORM]
//   glissade_bench_windows --final RADIUS THREADS RUNS [WIDTH HEIGHT]
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "EngineTable.h"
#include "engine/Smoothing.h"

int main(int argc, char** argv) {
    int exitCode = 0;
    if (runSingleCase(argc, argv, exitCode))
        return exitCode;
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    const int cores = processorThreads();
    std::printf("Windows build, %d-bit code\n", static_cast<int>(sizeof(void*) * 8));
    printBuildAndForms(GLISSADE_BUILD_TYPE);
    std::printf("peer: not in the Windows build\n");
    printWakeUpCost(cores);
    const bool allGood = printEngineTable(quick, cores);
    if (!allGood)
        std::fprintf(stderr, "a run failed or the engine's forms disagree\n");
    return allGood ? 0 : 1;
}
