// Prints the speed of the engine beside a peer filter, for a preview-sized and
// a large photo-like image at a few radii, on one thread and on all cores: the
// plain per-pixel engine, the row engine in each of its kernel forms, the
// plug-in's final run through its entry points, and the peer (OpenCV's
// domain-transform filter, where built with it). Every form's result is
// compared with the plain one. Last, the final run's own peak memory at two
// sizes, each in a fresh process, and the largest image it smooths within a
// 32-bit editor's 2 GB. Each size is smoothed as a synthetic photo-like image
// and as a real photo with camera noise, the peer beside each.
//   glissade_bench [--quick]   --quick leaves out the large image's plain runs
//   glissade_bench --preview RADIUS THREADS RUNS [FORM] [photo]
//                              only the row engine's 600 x 600 preview, RUNS
//                              times over (for a profiler), in the kernel
//                              form named FORM ("AVX2", ...) or the fastest;
//                              of the real photo when "photo" ends the line
//   glissade_bench --final RADIUS THREADS RUNS [WIDTH HEIGHT] [photo]
//                              only the plug-in's final run, of 5000 x 3000
//                              unless a size is given
//   glissade_bench --bands RADIUS THREADS [WIDTH]
//                              the final run's band pipeline at a few band
//                              sizes, alternating, on WIDTH x 3000 (5000)
//   glissade_bench --tool RADIUS THREADS TOOL INPUT OUTPUT
//                              the command-line tool, file in and file out,
//                              beside the peer on INPUT's image in memory
//   glissade_bench --memory    only the peak memory (each size run anew as
//                              glissade_bench --memory-run W H RADIUS THREADS)
//   glissade_bench --largest   only the largest image within 2 GB
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <iterator>
#include <thread>

#include "AddressLimit.h"
#include "DirectRun.h"
#include "EngineTable.h"
#include "MemoryPeak.h"
#include "PlugInRun.h"
#include "SyntheticPhoto.h"
#include "ToolBench.h"
#include "engine/pipeline/BandPipeline.h"
#include "plugin/host/RunFilter.h"
#ifdef GLISSADE_BENCH_PEER
#include "PeerFilter.h"
#endif

namespace {

// The final run's memory is measured here too: its images alone are 600 MB.
constexpr int largeSide = 10000;
// What a 32-bit editor's plug-in may address at most, all of it free.
constexpr double addressLimit = 2e9;

// The final run of a synthetic image, alone in this process: what
// --memory-run does, in the fresh process that measures its peak.
int reportFinalRunMemory(int width, int height, int radius, int threads) {
    return reportPeakMemory([=](const std::function<void()>& markStart) {
        const Image image = syntheticPhoto(width, height);
        Image output = image;
        const SmoothSettings settings = {radius, 0, threads};
        markStart();
        return smoothWithPlugIn(image, nullptr, settings, nullptr, output) == resultSuccess;
    });
}

MemoryPeak measureFinalRunMemory(int width, int height, int radius, int threads) {
    return peakMemoryInFreshProcess({"--memory-run", std::to_string(width), std::to_string(height),
                                     std::to_string(radius), std::to_string(threads)});
}

void printFinalRunMemory(const MemoryPeak& peak, int width, int height, int radius, int threads) {
    const double imageBytes = static_cast<double>(width) * height * 3;
    const double megabyte = 1e6;
    std::printf("peak memory of the %dx%d final run, radius %d, %d thread(s), in a fresh process: ", width, height,
                radius, threads);
    if (!peak.ok) {
        std::printf("FAILED (the run did not finish)\n");
        return;
    }
    std::printf("%.1f MB\n", peak.peakBytes / megabyte);
    std::printf(
        "  before the run %.1f MB, with the source and output images of %.0f bytes (%.1f MB) each;\n"
        "  the run adds %.1f MB\n",
        peak.startBytes / megabyte, imageBytes, imageBytes / megabyte, (peak.peakBytes - peak.startBytes) / megabyte);
}

// Both sizes' peaks, each in a process of its own; true when both runs finished.
bool printMemoryPeaks(int radius, int threads) {
    const MemoryPeak peaks[2] = {measureFinalRunMemory(finalWidth, finalHeight, radius, threads),
                                 measureFinalRunMemory(largeSide, largeSide, radius, threads)};
    printFinalRunMemory(peaks[0], finalWidth, finalHeight, radius, threads);
    printFinalRunMemory(peaks[1], largeSide, largeSide, radius, threads);
    return peaks[0].ok && peaks[1].ok;
}

void printLargestWithin(int threads) {
    const int step = 256;
    const int side = largestSquareWithin(addressLimit, threads, step);
    std::printf(
        "largest square image smoothed (radius 0, %d thread(s)) with its source and output held, in a\n"
        "process that may address %.1f GB: %dx%d (to within %d pixels, %.0f MP)\n",
        threads, addressLimit / 1e9, side, side, step, static_cast<double>(side) * side / 1e6);
}

// The band pipeline at a few band sizes, alternating, best of three each;
// beside the time, the processor time, which a busy machine blurs less.
int bandSizes(int radius, int threads, int width) {
    const Image image = syntheticPhoto(width, finalHeight);
    Image output = image;
    const int sizes[] = {0, 8, 16, 32, 64, 128};
    double best[std::size(sizes)] = {};
    double bestProcessor[std::size(sizes)] = {};
    for (int round = 0; round < 3; ++round) {
        for (size_t i = 0; i < std::size(sizes); ++i) {
            const std::clock_t start = std::clock();
            const Timing timing = timed([&] {
                runStreamed(image, radius, threads, sizes[i], output);
                return true;
            });
            const double processor = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
            if (round == 0 || timing.seconds < best[i])
                best[i] = timing.seconds;
            if (round == 0 || processor < bestProcessor[i])
                bestProcessor[i] = processor;
        }
    }
    std::printf("%dx%d streamed, radius %d, %d thread(s), best of 3 (band 0: as the run chooses, %d rows):\n", width,
                finalHeight, radius, threads, bandRowsForWidth(width));
    for (size_t i = 0; i < std::size(sizes); ++i)
        std::printf("  band %3d rows: %8.1f ms (%.2f x band 0), processor %8.1f ms (%.2f x band 0)\n", sizes[i],
                    best[i] * 1e3, best[i] / best[0], bestProcessor[i] * 1e3, bestProcessor[i] / bestProcessor[0]);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int exitCode = 0;
    if (runSingleCase(argc, argv, exitCode))
        return exitCode;
    const int cores = processorThreads();
    if (argc == 7 && std::strcmp(argv[1], "--tool") == 0)
        return benchTool(argv[4], argv[5], argv[6], std::atoi(argv[2]), std::atoi(argv[3]));
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--bands") == 0)
        return bandSizes(std::atoi(argv[2]), std::atoi(argv[3]), argc == 5 ? std::atoi(argv[4]) : finalWidth);
    if (argc == 2 && std::strcmp(argv[1], "--largest") == 0) {
        printLargestWithin(cores);
        return 0;
    }
    if (argc == 6 && std::strcmp(argv[1], "--memory-run") == 0)
        return reportFinalRunMemory(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
    const int memoryRadius = 100;
    if (argc == 2 && std::strcmp(argv[1], "--memory") == 0)
        return printMemoryPeaks(memoryRadius, cores) ? 0 : 1;
    // before this process holds the table's images: each trial is a child
    printLargestWithin(cores);
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;

    printBuildAndForms(GLISSADE_BUILD_TYPE);
#ifdef GLISSADE_BENCH_PEER
    std::printf("peer: %s\n", peerDescription().c_str());
#else
    std::printf(
        "peer: not built in (a tree without -DGLISSADE_BENCH_PEER=ON or without OpenCV's contributed\n"
        "modules): scripts/bench.sh installs them and builds a tree with the peer\n");
#endif
    printWakeUpCost(cores);
    const bool allGood = printEngineTable(quick, cores);
    const bool memoryOk = printMemoryPeaks(memoryRadius, cores);
    if (!allGood || !memoryOk)
        std::fprintf(stderr, "a run failed or the engine's forms disagree\n");
    return allGood && memoryOk ? 0 : 1;
}
