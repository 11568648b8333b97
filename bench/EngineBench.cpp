// Prints the speed of the plain per-pixel engine and of the row engine side by
// side, for a preview-sized and a large photo-like image at a few radii, on
// one thread and on all cores. The row engine runs as the plug-in's final
// run; both results are compared byte for byte.
//   glissade_bench [--quick]   --quick leaves out the large image's plain runs
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "PlainRun.h"
#include "PlugInRun.h"
#include "SyntheticPhoto.h"
#include "plugin/engine/RowKernels.h"
#include "plugin/engine/RowWorkers.h"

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
Timing bestOf(const Run& run, double pixels) {
    Timing best = timed(run);
    for (int repeat = pixels < 1e6 ? 4 : 0; repeat > 0 && best.ok; --repeat) {
        const Timing again = timed(run);
        if (again.seconds < best.seconds)
            best = again;
    }
    return best;
}

const char* levelName(KernelLevel level) {
    return level == KernelLevel::avx2 ? "AVX2" : level == KernelLevel::sse2 ? "SSE2" : "portable";
}

void printRow(const Image& image, int radius, int threads, const Timing& plain, const Timing& fast, bool same) {
    const double megapixels = static_cast<double>(image.width) * image.height / 1e6;
    std::printf("%5dx%-5d %6d %7d ", image.width, image.height, radius, threads);
    if (plain.seconds > 0)
        std::printf("%11.1f %8.2f ", plain.seconds * 1e3, megapixels / plain.seconds);
    else
        std::printf("%11s %8s ", "-", "-");
    std::printf("%10.1f %8.2f ", fast.seconds * 1e3, megapixels / fast.seconds);
    if (plain.seconds > 0)
        std::printf("%7.1fx %s\n", plain.seconds / fast.seconds, same ? "same" : "DIFFERENT");
    else
        std::printf("%8s\n", "-");
    std::fflush(stdout);
}

bool benchCase(const Image& image, int radius, int threads, bool withPlain) {
    Image plainOutput = image;
    Image fastOutput = image;
    setEngineThreadCount(threads);
    const SmoothSettings settings = {radius, 0};
    const double pixels = static_cast<double>(image.width) * image.height;
    const Timing fast = bestOf(
        [&] { return smoothWithPlugIn(image, nullptr, settings, nullptr, fastOutput) == resultSuccess; }, pixels);
    Timing plain = {0, true};
    if (withPlain)
        plain = bestOf([&] { plainRun(image, radius, threads, plainOutput); return true; }, pixels);
    if (!fast.ok) {
        std::fprintf(stderr, "the run failed at radius %d\n", radius);
        return false;
    }
    const bool same = plainOutput.pixels == fastOutput.pixels;
    printRow(image, radius, threads, plain, fast, same);
    return !withPlain || same;
}

}  // namespace

int main(int argc, char** argv) {
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    const char* buildType = GLISSADE_BUILD_TYPE;
    std::printf("build type: %s, row kernels: %s, cores: %u\n",
                buildType[0] ? buildType : "(none: unoptimised, figures are not meaningful)",
                levelName(activeKernelLevel()), std::thread::hardware_concurrency());
    const Image images[] = {syntheticPhoto(600, 600), syntheticPhoto(5000, 3000)};
    const int cores = engineThreadCount();
    std::printf("%-11s %6s %7s %11s %8s %10s %8s %8s\n", "image", "radius", "threads", "plain (ms)", "MP/s",
                "fast (ms)", "MP/s", "ratio");
    bool allSame = true;
    for (const Image& image : images) {
        const bool withPlain = !quick || image.width * image.height < 1000000;
        for (int radius : {0, 40, 100}) {
            allSame = benchCase(image, radius, 1, withPlain) && allSame;
            if (cores > 1)
                allSame = benchCase(image, radius, cores, withPlain) && allSame;
        }
    }
    return allSame ? 0 : 1;
}
