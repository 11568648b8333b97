// Prints the speed of the plain per-pixel engine and of the row engine side by
// side, for a preview-sized and a large photo-like image at a few radii, on
// one thread and on all cores. The row engine is timed twice: as the dialog
// drives it (16 rows between polls, working buffers kept from run to run) and
// as the plug-in's final run (through the entry points, new buffers, host
// checks every 32 rows). Every result is compared with the plain one.
//   glissade_bench [--quick]   --quick leaves out the large image's plain runs
//   glissade_bench --preview RADIUS THREADS RUNS
//                              only the row engine's 600 x 600 preview, RUNS
//                              times over (for a profiler)
//   glissade_bench --final RADIUS THREADS RUNS [WIDTH HEIGHT]
//                              only the plug-in's final run, of 5000 x 3000
//                              unless a size is given
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "DirectRun.h"
#include "PlugInRun.h"
#include "SyntheticPhoto.h"
#include "plugin/engine/EngineThreads.h"
#include "plugin/engine/RowKernels.h"

namespace {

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

// The best of a few runs of a short case, one run of a long one.
template <typename Run>
Timing bestOf(const Run& run, const Image& image) {
    Timing best = timed(run);
    for (int repeat = image.width * image.height < 1000000 ? 6 : 0; repeat > 0 && best.ok; --repeat) {
        const Timing again = timed(run);
        if (again.seconds < best.seconds)
            best = again;
    }
    return best;
}

const char* levelName(KernelLevel level) {
    return level == KernelLevel::avx2 ? "AVX2" : level == KernelLevel::sse2 ? "SSE2" : "portable";
}

struct Line {
    const char* how;
    int radius;
    int threads;
    Timing plain;
    Timing fast;
    bool same;
};

void printLine(const Image& image, const Line& line) {
    const double megapixels = static_cast<double>(image.width) * image.height / 1e6;
    std::printf("%5dx%-5d %-7s %6d %7d ", image.width, image.height, line.how, line.radius, line.threads);
    if (line.plain.seconds > 0)
        std::printf("%11.1f %7.2f ", line.plain.seconds * 1e3, megapixels / line.plain.seconds);
    else
        std::printf("%11s %7s ", "-", "-");
    std::printf("%10.1f %7.2f ", line.fast.seconds * 1e3, megapixels / line.fast.seconds);
    if (line.plain.seconds > 0)
        std::printf("%7.1fx %s\n", line.plain.seconds / line.fast.seconds, line.same ? "same" : "DIFFERENT");
    else
        std::printf("%8s\n", "-");
    std::fflush(stdout);
}

// Times both engines on one image; false when a run failed or the results differ.
bool benchCase(const Image& image, int radius, int threads, bool withPlain) {
    WorkBuffers buffers;
    Image plainOutput = image;
    Image previewOutput = image;
    Image finalOutput = image;
    Line preview = {"preview", radius, threads, {0, true}, {0, true}, true};
    if (withPlain) {
        const DirectRun plain = {true, threads, 16};
        preview.plain = bestOf([&] { runDirectly(image, radius, plain, buffers, plainOutput); return true; }, image);
    }
    const DirectRun rows = {false, threads, 16};
    preview.fast = bestOf([&] { runDirectly(image, radius, rows, buffers, previewOutput); return true; }, image);
    Line final = preview;
    final.how = "final";
    const SmoothSettings settings = {radius, 0, threads};
    final.fast = bestOf(
        [&] { return smoothWithPlugIn(image, nullptr, settings, nullptr, finalOutput) == resultSuccess; }, image);
    preview.same = !withPlain || previewOutput.pixels == plainOutput.pixels;
    final.same = !withPlain || finalOutput.pixels == plainOutput.pixels;
    // the dialog only ever previews up to 600 x 600 pixels
    if (image.width <= 600 && image.height <= 600)
        printLine(image, preview);
    printLine(image, final);
    return final.fast.ok && preview.same && final.same;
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

// The preview case alone, many times: a steady load to profile.
int previewOnly(int radius, int threads, int runs) {
    const Image image = syntheticPhoto(600, 600);
    Image output = image;
    WorkBuffers buffers;
    const DirectRun rows = {false, threads, 16};
    const Timing timing = timed([&] {
        for (int run = 0; run < runs; ++run)
            runDirectly(image, radius, rows, buffers, output);
        return true;
    });
    std::printf("600x600 preview, radius %d, %d thread(s): %.2f ms a run\n", radius, threads,
                timing.seconds / runs * 1e3);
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
    if (argc == 5 && std::strcmp(argv[1], "--preview") == 0)
        return previewOnly(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
    if ((argc == 5 || argc == 7) && std::strcmp(argv[1], "--final") == 0)
        return finalOnly(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), argc == 7 ? std::atoi(argv[5]) : 5000,
                         argc == 7 ? std::atoi(argv[6]) : 3000);
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    const char* buildType = GLISSADE_BUILD_TYPE;
    std::printf("build type: %s, row kernels: %s, cores: %u\n",
                buildType[0] ? buildType : "(none: unoptimised, figures are not meaningful)",
                levelName(fastestKernelLevel()), std::thread::hardware_concurrency());
    const int cores = processorThreads();
    printWakeUpCost(cores);
    const Image images[] = {syntheticPhoto(600, 600), syntheticPhoto(5000, 3000)};
    std::printf("%-11s %-7s %6s %7s %11s %7s %10s %7s %8s\n", "image", "run", "radius", "threads", "plain (ms)",
                "MP/s", "fast (ms)", "MP/s", "ratio");
    bool allGood = true;
    for (const Image& image : images) {
        const bool withPlain = !quick || image.width * image.height < 1000000;
        for (int radius : {0, 40, 100}) {
            allGood = benchCase(image, radius, 1, withPlain) && allGood;
            if (cores > 1)
                allGood = benchCase(image, radius, cores, withPlain) && allGood;
        }
    }
    if (!allGood)
        std::fprintf(stderr, "a run failed or the engines disagree\n");
    return allGood ? 0 : 1;
}
