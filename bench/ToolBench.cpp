/*
 * Times the command-line tool as a separate process, from spawn to exit. When the peer is built
 * in, it also times OpenCV's filter on the image already read into memory. The two alternate
 * within each of three rounds, and each keeps its fastest round. The tool's time therefore
 * includes its own file reading and writing, while the peer's does not.
 */
#include "ToolBench.h"

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "ImageFile.h"
#ifdef GLISSADE_BENCH_PEER
#include "PeerFilter.h"
#endif

extern char** environ;

namespace {

struct ToolRun {
    bool ok = false;
    double seconds = 0;
};

ToolRun runTool(const char* tool, const char* input, const char* output, int radius, int threads) {
    const std::string radiusText = std::to_string(radius);
    const std::string threadsText = std::to_string(threads);
    char* arguments[] = {const_cast<char*>(tool),
                         const_cast<char*>(input),
                         const_cast<char*>(output),
                         const_cast<char*>("--radius"),
                         const_cast<char*>(radiusText.c_str()),
                         const_cast<char*>("--threads"),
                         const_cast<char*>(threadsText.c_str()),
                         nullptr};
    ToolRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    // With no file actions the tool writes to this program's own output and error streams; a spawn
    // that fails leaves ok false, which ends the bench.
    if (posix_spawn(&child, tool, nullptr, nullptr, arguments, environ) != 0)
        return run;
    int status = 0;
    const bool waited = waitpid(child, &status, 0) == child;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    run.ok = waited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.seconds = elapsed.count();
    return run;
}

}  // namespace

int benchTool(const char* tool, const char* input, const char* output, int radius, int threads) {
    Image image;
    std::string error;
    if (!readImage(input, image, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    ToolRun best;
    double peer = 0;
#ifdef GLISSADE_BENCH_PEER
    setPeerThreads(threads);
    // filtered starts as a copy of the image, so it already has the size runPeerFilter expects.
    Image filtered = image;
#endif
    for (int round = 0; round < 3; ++round) {
        const ToolRun run = runTool(tool, input, output, radius, threads);
        if (!run.ok) {
            std::fprintf(stderr, "the tool failed\n");
            return 1;
        }
        // The first round seeds the best time; later rounds replace it only when they are faster.
        if (round == 0 || run.seconds < best.seconds)
            best = run;
#ifdef GLISSADE_BENCH_PEER
        const auto start = std::chrono::steady_clock::now();
        runPeerFilter(image, filtered);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        if (round == 0 || elapsed.count() < peer)
            peer = elapsed.count();
#endif
    }
    std::printf("%dx%d, radius %d, %d thread(s), best of 3, alternating:\n", image.width, image.height, radius,
                threads);
    std::printf("  the tool, file in and file out: %8.1f ms\n", best.seconds * 1e3);
    // peer stays 0 when the peer is not compiled in, which selects the "not built in" line.
    if (peer > 0)
        std::printf("  the peer on the image in memory: %8.1f ms\n  tool / peer: %.2f\n", peer * 1e3,
                    best.seconds / peer);
    else
        std::printf("  the peer: not built in\n");
    return 0;
}
