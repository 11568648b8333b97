// glissade: smooths an image file from the command line exactly as the
// plug-in's final run smooths the host's image.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "ImageFile.h"
#include "Options.h"
#include "PlugInRun.h"
#include "ProgressBar.h"
#include "plugin/engine/RowWorkers.h"

namespace {

constexpr int exitFailure = 1;
constexpr int exitUsage = 2;

int fail(const std::string& message) {
    std::fprintf(stderr, "glissade: %s\n", message.c_str());
    return exitFailure;
}

std::string messageForResult(int16_t result) {
    switch (result) {
    case resultBadMode:
        return "the image must have three or four channels";
    case resultMemoryFull:
        return "not enough memory to smooth the image";
    case resultUserCanceled:
        return "smoothing was cancelled";
    default:
        return "smoothing failed with code " + std::to_string(result);
    }
}

bool readInputImage(const std::string& path, Image& image, std::string& error) {
    if (!readImage(path, image, error))
        return false;
    if (image.channels != 3 && image.channels != 4) {
        error = path + ": the image is gray; an RGB or RGBA image is needed";
        return false;
    }
    return true;
}

bool readMask(const std::string& path, const Image& image, Image& mask, std::string& error) {
    if (!readImage(path, mask, error))
        return false;
    if (mask.channels != 1) {
        error = path + ": a mask must be a gray image";
        return false;
    }
    if (mask.width != image.width || mask.height != image.height) {
        error = path + ": the mask is " + std::to_string(mask.width) + " x " + std::to_string(mask.height) +
                " pixels, the image " + std::to_string(image.width) + " x " + std::to_string(image.height);
        return false;
    }
    return true;
}

int smoothFiles(const Options& options) {
    std::string error;
    Image image;
    if (!readInputImage(options.input, image, error))
        return fail(error);
    Image mask;
    if (!options.mask.empty() && !readMask(options.mask, image, mask, error))
        return fail(error);

    Image output = image;
    setEngineThreadCount(options.threads);
    // the bar only helps someone watching a terminal
    const ProgressProc progress = isatty(STDERR_FILENO) ? showProgress : nullptr;
    const SmoothSettings settings = {options.radius, options.detail};
    const int16_t result = smoothWithPlugIn(image, options.mask.empty() ? nullptr : &mask, settings, progress, output);
    finishProgress(result == resultSuccess);
    if (result != resultSuccess)
        return fail(messageForResult(result));
    if (!writeImage(options.output, output, error))
        return fail(error);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "glissade: %s\n%s", error.c_str(), usageText);
        return exitUsage;
    }
    if (options.help) {
        std::fputs(usageText, stdout);
        return 0;
    }
    return smoothFiles(options);
}
