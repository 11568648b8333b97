// Prints the speed of the engine beside a peer filter, for a preview-sized and
// a large photo-like image at a few radii, on one thread and on all cores: the
// plain per-pixel engine, the row engine in each of its kernel forms, the
// plug-in's final run through its entry points, and the peer (OpenCV's
// domain-transform filter, where built with it). Every form's result is
// compared with the plain one. Last, the final run's own peak memory at two
// sizes, and the largest image it smooths within a 32-bit editor's 2 GB.
//   glissade_bench [--quick]   --quick leaves out the large image's plain runs
//   glissade_bench --preview RADIUS THREADS RUNS [FORM]
//                              only the row engine's 600 x 600 preview, RUNS
//                              times over (for a profiler), in the kernel
//                              form named FORM ("AVX2", ...) or the fastest
//   glissade_bench --final RADIUS THREADS RUNS [WIDTH HEIGHT]
//                              only the plug-in's final run, of 5000 x 3000
//                              unless a size is given
//   glissade_bench --bands RADIUS THREADS [WIDTH]
//                              the final run's band pipeline at a few band
//                              sizes, alternating, on WIDTH x 3000 (5000)
//   glissade_bench --tool RADIUS THREADS TOOL INPUT OUTPUT
//                              the command-line tool, file in and file out,
//                              beside the peer on INPUT's image in memory
//   glissade_bench --memory    only the peak memory
//   glissade_bench --largest   only the largest image within 2 GB
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <iterator>
#include <thread>
#include <utility>

#include "AddressLimit.h"
#include "DirectRun.h"
#include "MemoryPeak.h"
#include "PlugInRun.h"
#include "plugin/engine/BandPipeline.h"
#include "SyntheticPhoto.h"
#include "ToolBench.h"
#include "plugin/engine/EngineThreads.h"
#include "plugin/engine/KernelLevel.h"
#include "plugin/engine/RowWorkers.h"
#include "plugin/host/RunFilter.h"
#ifdef GLISSADE_BENCH_PEER
#include "PeerFilter.h"
#endif

namespace {

constexpr int previewSide = 600;
constexpr int finalWidth = 5000;
constexpr int finalHeight = 3000;
// rows the dialog's preview hands the engine between its polls
constexpr int previewChunkRows = 16;
constexpr int levelCount = static_cast<int>(std::size(allKernelLevels));
// The final run's memory is measured here too: its images alone are 600 MB.
constexpr int largeSide = 10000;
// What a 32-bit editor's plug-in may address at most, all of it free.
constexpr double addressLimit = 2e9;

struct Timing {
    double seconds;
    bool ok;
};

template <typename Run>
Timing timed(const Run& run) {
    const auto start = std::chrono::steady_clock::now();
    const bool ok = run();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return {elapsed.count(), ok};
}

// The best of a few runs: seven of a short case, three of a long one, whose
// first run also pays for starting threads and touching fresh pages.
template <typename Run>
Timing bestOf(const Run& run, const Image& image) {
    Timing best = timed(run);
    for (int repeat = image.width * image.height < 1000000 ? 6 : 2; repeat > 0 && best.ok; --repeat) {
        const Timing again = timed(run);
        if (again.seconds < best.seconds)
            best = again;
    }
    return best;
}

// Two runs timed in turns, the best of each over as many turns as bestOf
// takes: a machine whose speed drifts while the table is made moves both
// alike, so their ratio holds where times taken minutes apart would not.
template <typename RunA, typename RunB>
std::pair<Timing, Timing> bestInTurns(const RunA& runA, const RunB& runB, const Image& image) {
    Timing bestA = timed(runA);
    Timing bestB = timed(runB);
    for (int repeat = image.width * image.height < 1000000 ? 6 : 2; repeat > 0 && bestA.ok && bestB.ok; --repeat) {
        const Timing againA = timed(runA);
        if (againA.seconds < bestA.seconds)
            bestA = againA;
        const Timing againB = timed(runB);
        if (againB.seconds < bestB.seconds)
            bestB = againB;
    }
    return {bestA, bestB};
}

bool isPreview(const Image& image) {
    return image.width <= previewSide && image.height <= previewSide;
}

// The column of the form the plug-in runs on this processor.
int fastestColumn() {
    return static_cast<int>(std::find(std::begin(allKernelLevels), std::end(allKernelLevels), fastestKernelLevel()) -
                            std::begin(allKernelLevels));
}

// One line of the table; a time of 0 was not measured.
struct Line {
    int radius = 0;
    int threads = 1;
    double plain = 0;
    double forms[levelCount] = {};
    double plugIn = 0;
    double peer = 0;
    bool ran = true;
    bool same = true;
};

void printMilliseconds(double seconds) {
    if (seconds > 0)
        std::printf(" %8.1f", seconds * 1e3);
    else
        std::printf(" %8s", "-");
}

void printRatio(double numerator, double denominator, int width, int decimals) {
    if (numerator > 0 && denominator > 0)
        std::printf(" %*.*f", width, decimals, numerator / denominator);
    else
        std::printf(" %*s", width, "-");
}

void printHeader(bool quick) {
    const char* fastest = kernelLevelName(fastestKernelLevel());
    std::printf("milliseconds a run: %dx%d as the dialog's preview drives it (%d-row chunks, working buffers\n"
                "and helper threads kept, best of 7 runs), %dx%d as the final run (%d-row chunks, best of 3\n"
                "runs); %s and the peer run in turns\n",
                previewSide, previewSide, previewChunkRows, finalWidth, finalHeight, hostCallbackRows, fastest);
    std::printf("  plain       the per-pixel engine%s\n",
                quick ? " (left out at the large size, where every form is held to the portable one)" : "");
    std::printf(" ");
    for (KernelLevel level : allKernelLevels)
        std::printf(" %s", kernelLevelName(level));
    std::printf(": the row engine in that kernel form (\"-\": not on this processor)\n");
    std::printf("  plug-in     the final run through the plug-in's entry points (%s), streamed in bands\n", fastest);
    std::printf("  peer        the peer filter, its settings above on every line, same image and threads\n");
    std::printf("  fast/peer   %s's time over the peer's (below 1: the engine is quicker)\n", fastest);
    std::printf("  plain/fast  the plain engine's time over %s's\n", fastest);
    std::printf("  run/fast    the plug-in's final run over %s's passes one after another\n", fastest);
    std::printf("  pixels      every form and the plug-in give the plain engine's bytes: same, or DIFFERENT\n");
    std::printf("%-9s %3s %3s %8s", "image", "rad", "thr", "plain");
    for (KernelLevel level : allKernelLevels)
        std::printf(" %8s", kernelLevelName(level));
    std::printf(" %8s %8s %9s %10s %8s %s\n", "plug-in", "peer", "fast/peer", "plain/fast", "run/fast", "pixels");
    std::fflush(stdout);
}

void printLine(const Image& image, const Line& line) {
    char size[24];
    std::snprintf(size, sizeof size, "%dx%d", image.width, image.height);
    std::printf("%-9s %3d %3d", size, line.radius, line.threads);
    printMilliseconds(line.plain);
    for (double form : line.forms)
        printMilliseconds(form);
    printMilliseconds(line.plugIn);
    printMilliseconds(line.peer);
    const double fast = line.forms[fastestColumn()];
    printRatio(fast, line.peer, 9, 2);
    printRatio(line.plain, fast, 10, 1);
    printRatio(line.plugIn, fast, 8, 2);
    std::printf(" %s\n", !line.ran ? "FAILED" : line.same ? "same" : "DIFFERENT");
    std::fflush(stdout);
}

// Holds each result to the first one given (the plain engine's, when it ran).
class ResultCheck {
public:
    void check(const Image& result, Line& line) {
        if (reference_.empty())
            reference_ = result.pixels;
        else if (result.pixels != reference_)
            line.same = false;
    }

private:
    std::vector<uint8_t> reference_;
};

// A run that writes nothing must not pass for the one before it.
void clear(Image& image) {
    std::fill(image.pixels.begin(), image.pixels.end(), 0);
}

// Times every form on one image; false when a run failed or the results differ.
bool benchCase(const Image& image, int radius, int threads, bool withPlain) {
    Line line;
    line.radius = radius;
    line.threads = threads;
    ResultCheck results;
    WorkBuffers buffers;
    Image output = image;
    if (withPlain) {
        DirectRun plain;
        plain.threads = threads;
        clear(output);
        line.plain = bestOf([&] { runDirectly(image, radius, plain, buffers, output); return true; }, image).seconds;
        results.check(output, line);
    }
    for (int column = 0; column < levelCount; ++column) {
        if (!kernelLevelAvailable(allKernelLevels[column]))
            continue;
        DirectRun rows;
        rows.plain = false;
        rows.threads = threads;
        rows.chunkRows = isPreview(image) ? previewChunkRows : hostCallbackRows;
        rows.level = allKernelLevels[column];
        clear(output);
        const auto run = [&] { runDirectly(image, radius, rows, buffers, output); return true; };
#ifdef GLISSADE_BENCH_PEER
        // the form the ratio is taken of runs in turns with the peer
        if (column == fastestColumn()) {
            setPeerThreads(threads);
            Image peerOutput = image;
            const auto peer = [&] { runPeerFilter(image, peerOutput); return true; };
            const std::pair<Timing, Timing> both = bestInTurns(run, peer, image);
            line.forms[column] = both.first.seconds;
            line.peer = both.second.seconds;
            results.check(output, line);
            continue;
        }
#endif
        line.forms[column] = bestOf(run, image).seconds;
        results.check(output, line);
    }
    if (!isPreview(image)) {
        const SmoothSettings settings = {radius, 0, threads};
        clear(output);
        const Timing final = bestOf(
            [&] { return smoothWithPlugIn(image, nullptr, settings, nullptr, output) == resultSuccess; }, image);
        line.plugIn = final.seconds;
        line.ran = final.ok;
        results.check(output, line);
    }
    printLine(image, line);
    return line.ran && line.same;
}

// What handing a pass to the helpers costs: the mean time of a round in
// which every thread does nothing.
void printWakeUpCost(int threads) {
    EngineThreads run(threads);
    RowWorkers* workers = run.workers();
    if (!workers)
        return;
    const int rounds = 2000;
    const Timing timing = timed([&] {
        for (int round = 0; round < rounds; ++round)
            workers->runOnAll([](int) {});
        return true;
    });
    std::printf("waking %d helper thread(s) and waiting for them: %.1f us a round\n", threads - 1,
                timing.seconds / rounds * 1e6);
}

// A final run's peak memory, in a child process that makes its own source
// and output images; measured before this process holds any image, the
// smaller size first (the peak is the largest of all children's).
MemoryPeak measureFinalRunMemory(int width, int height, int radius, int threads) {
    return peakMemoryOf([=](const std::function<void()>& markStart) {
        const Image image = syntheticPhoto(width, height);
        Image output = image;
        const SmoothSettings settings = {radius, 0, threads};
        markStart();
        return smoothWithPlugIn(image, nullptr, settings, nullptr, output) == resultSuccess;
    });
}

void printFinalRunMemory(const MemoryPeak& peak, int width, int height, int radius, int threads) {
    const double imageBytes = static_cast<double>(width) * height * 3;
    const double megabyte = 1e6;
    std::printf("peak memory of the %dx%d final run, radius %d, %d thread(s), in a child process: ", width, height,
                radius, threads);
    if (!peak.ok) {
        std::printf("FAILED (the run did not finish)\n");
        return;
    }
    std::printf("%.1f MB\n", peak.peakBytes / megabyte);
    std::printf("  before the run %.1f MB, with the source and output images of %.0f bytes (%.1f MB) each;\n"
                "  the run adds %.1f MB\n",
                peak.startBytes / megabyte, imageBytes, imageBytes / megabyte,
                (peak.peakBytes - peak.startBytes) / megabyte);
}

// Both sizes' peaks; true when both runs finished.
bool printMemoryPeaks(const MemoryPeak peaks[2], int radius, int threads) {
    printFinalRunMemory(peaks[0], finalWidth, finalHeight, radius, threads);
    printFinalRunMemory(peaks[1], largeSide, largeSide, radius, threads);
    return peaks[0].ok && peaks[1].ok;
}

void printLargestWithin(int threads) {
    const int step = 256;
    const int side = largestSquareWithin(addressLimit, threads, step);
    std::printf("largest square image smoothed (radius 0, %d thread(s)) with its source and output held, in a\n"
                "process that may address %.1f GB: %dx%d (to within %d pixels, %.0f MP)\n",
                threads, addressLimit / 1e9, side, side, step, static_cast<double>(side) * side / 1e6);
}

// The preview case alone, many times: a steady load to profile.
int previewOnly(int radius, int threads, int runs, const char* form) {
    const KernelLevel* level = std::find_if(std::begin(allKernelLevels), std::end(allKernelLevels),
                                            [&](KernelLevel l) { return std::strcmp(kernelLevelName(l), form) == 0; });
    if (form[0] != '\0' && (level == std::end(allKernelLevels) || !kernelLevelAvailable(*level))) {
        std::fprintf(stderr, "no kernel form %s on this processor\n", form);
        return 1;
    }
    const Image image = syntheticPhoto(previewSide, previewSide);
    Image output = image;
    WorkBuffers buffers;
    const DirectRun rows = {false, threads, previewChunkRows,
                            form[0] != '\0' ? *level : fastestKernelLevel()};
    const Timing timing = timed([&] {
        for (int run = 0; run < runs; ++run)
            runDirectly(image, radius, rows, buffers, output);
        return true;
    });
    std::printf("%dx%d preview, radius %d, %d thread(s), %s: %.2f ms a run\n", previewSide, previewSide, radius,
                threads, kernelLevelName(rows.level), timing.seconds / runs * 1e3);
    return 0;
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
            const Timing timing = timed([&] { runStreamed(image, radius, threads, sizes[i], output); return true; });
            const double processor = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
            if (round == 0 || timing.seconds < best[i])
                best[i] = timing.seconds;
            if (round == 0 || processor < bestProcessor[i])
                bestProcessor[i] = processor;
        }
    }
    std::printf("%dx%d streamed, radius %d, %d thread(s), best of 3 (band 0: as the run chooses, %d rows):\n",
                width, finalHeight, radius, threads, bandRowsForWidth(width));
    for (size_t i = 0; i < std::size(sizes); ++i)
        std::printf("  band %3d rows: %8.1f ms (%.2f x band 0), processor %8.1f ms (%.2f x band 0)\n", sizes[i],
                    best[i] * 1e3, best[i] / best[0], bestProcessor[i] * 1e3, bestProcessor[i] / bestProcessor[0]);
    return 0;
}

// The large final run alone, through the plug-in's entry points.
int finalOnly(int radius, int threads, int runs, int width, int height) {
    const Image image = syntheticPhoto(width, height);
    Image output = image;
    const SmoothSettings settings = {radius, 0, threads};
    for (int run = 0; run < runs; ++run) {
        const Timing timing =
            timed([&] { return smoothWithPlugIn(image, nullptr, settings, nullptr, output) == resultSuccess; });
        if (!timing.ok)
            return 1;
        std::printf("%dx%d final, radius %d, %d thread(s): %.1f ms\n", width, height, radius, threads,
                    timing.seconds * 1e3);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if ((argc == 5 || argc == 6) && std::strcmp(argv[1], "--preview") == 0)
        return previewOnly(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), argc == 6 ? argv[5] : "");
    if ((argc == 5 || argc == 7) && std::strcmp(argv[1], "--final") == 0)
        return finalOnly(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                         argc == 7 ? std::atoi(argv[5]) : finalWidth, argc == 7 ? std::atoi(argv[6]) : finalHeight);
    const int cores = processorThreads();
    if (argc == 7 && std::strcmp(argv[1], "--tool") == 0)
        return benchTool(argv[4], argv[5], argv[6], std::atoi(argv[2]), std::atoi(argv[3]));
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--bands") == 0)
        return bandSizes(std::atoi(argv[2]), std::atoi(argv[3]), argc == 5 ? std::atoi(argv[4]) : finalWidth);
    if (argc == 2 && std::strcmp(argv[1], "--largest") == 0) {
        printLargestWithin(cores);
        return 0;
    }
    const int memoryRadius = 100;
    const MemoryPeak memory[2] = {measureFinalRunMemory(finalWidth, finalHeight, memoryRadius, cores),
                                  measureFinalRunMemory(largeSide, largeSide, memoryRadius, cores)};
    if (argc == 2 && std::strcmp(argv[1], "--memory") == 0)
        return printMemoryPeaks(memory, memoryRadius, cores) ? 0 : 1;
    // before this process holds the table's images: each trial is a child
    printLargestWithin(cores);
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;

    const char* buildType = GLISSADE_BUILD_TYPE;
    std::printf("build type: %s, cores: %u, kernel forms on this processor:",
                buildType[0] ? buildType : "(none: unoptimised, figures are not meaningful)",
                std::thread::hardware_concurrency());
    for (KernelLevel level : allKernelLevels)
        if (kernelLevelAvailable(level))
            std::printf(" %s", kernelLevelName(level));
    std::printf(" (the plug-in runs %s)\n", kernelLevelName(fastestKernelLevel()));
#ifdef GLISSADE_BENCH_PEER
    std::printf("peer: %s\n", peerDescription().c_str());
#else
    std::printf("peer: not built in (a tree without -DGLISSADE_BENCH_PEER=ON or without OpenCV's contributed\n"
                "modules): scripts/bench.sh installs them and builds a tree with the peer\n");
#endif
    printWakeUpCost(cores);
    printHeader(quick);
    const Image images[] = {syntheticPhoto(previewSide, previewSide), syntheticPhoto(finalWidth, finalHeight)};
    bool allGood = true;
    for (const Image& image : images) {
        const bool withPlain = !quick || isPreview(image);
        for (int radius : {0, 40, 100}) {
            allGood = benchCase(image, radius, 1, withPlain) && allGood;
            if (cores > 1)
                allGood = benchCase(image, radius, cores, withPlain) && allGood;
        }
    }
    const bool memoryOk = printMemoryPeaks(memory, memoryRadius, cores);
    if (!allGood || !memoryOk)
        std::fprintf(stderr, "a run failed or the engine's forms disagree\n");
    return allGood && memoryOk ? 0 : 1;
}
