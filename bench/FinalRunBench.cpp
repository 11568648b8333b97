// Prints the speed of the plug-in's final run on a large photo-like image and
// the time of one run of preview size, for a few radii.
#include <chrono>
#include <cstdio>
#include <cstring>

#include "PlugInRun.h"
#include "SyntheticPhoto.h"

namespace {

// Seconds for one final run of `image` at `radius`, or a negative value on failure.
double secondsForRun(const Image& image, int radius) {
    Image output = image;
    const SmoothSettings settings = {radius, 0};
    const auto start = std::chrono::steady_clock::now();
    const int16_t result = smoothWithPlugIn(image, nullptr, settings, nullptr, output);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return result == resultSuccess ? elapsed.count() : -1.0;
}

}  // namespace

int main() {
    const char* buildType = GLISSADE_BUILD_TYPE;
    std::printf("build type: %s\n", buildType[0] ? buildType : "(none: unoptimised, figures are not meaningful)");
    const Image large = syntheticPhoto(5000, 3000);
    const Image preview = syntheticPhoto(600, 600);
    const double largePixels = static_cast<double>(large.width) * large.height;
    std::printf("%-8s %28s %26s\n", "radius", "final run 5000x3000 (MP/s)", "final run 600x600 (ms)");
    for (int radius : {0, 40, 100}) {
        const double largeSeconds = secondsForRun(large, radius);
        const double previewSeconds = secondsForRun(preview, radius);
        if (largeSeconds < 0 || previewSeconds < 0) {
            std::fprintf(stderr, "the run failed at radius %d\n", radius);
            return 1;
        }
        std::printf("%-8d %28.2f %26.1f\n", radius, largePixels / largeSeconds / 1e6, previewSeconds * 1e3);
        std::fflush(stdout);
    }
    return 0;
}
