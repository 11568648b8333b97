#include "Options.h"

#include <cerrno>
#include <cstdlib>

const char* const usageText =
    "usage: glissade IN OUT --radius N [--detail N] [--mask MASK] [--threads N]\n"
    "  IN      PNG (8-bit RGB or RGBA), PAM (RGB or RGB_ALPHA) or PPM image\n"
    "  OUT     the smoothed image; its type follows the extension: .png, .pam or .ppm\n"
    "  --radius N   smoothing radius, 0 to 127\n"
    "  --detail N   detail value, 0 to 127 (default 0)\n"
    "  --mask MASK  gray selection of the image's size (PNG, PAM or PGM):\n"
    "               0 keeps a pixel, 255 smooths it fully\n"
    "  --threads N  threads to smooth with, 1 to 64 (default: all cores)\n";

namespace {

constexpr int largestSetting = 127;
constexpr int mostThreads = 64;

bool parseNumber(const std::string& name, const char* text, int lowest, int highest, int& value,
                 std::string& error) {
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || errno != 0 || parsed < lowest || parsed > highest) {
        error = name + " must be a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest) +
                ", not \"" + text + "\"";
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

bool takeOption(const std::string& name, const char* value, Options& options, std::string& error) {
    if (name == "--radius")
        return parseNumber("--radius", value, 0, largestSetting, options.radius, error);
    if (name == "--detail")
        return parseNumber("--detail", value, 0, largestSetting, options.detail, error);
    if (name == "--threads")
        return parseNumber("--threads", value, 1, mostThreads, options.threads, error);
    options.mask = value;
    return true;
}

bool isValueOption(const std::string& argument) {
    return argument == "--radius" || argument == "--detail" || argument == "--mask" || argument == "--threads";
}

}  // namespace

bool parseOptions(int argc, const char* const* argv, Options& options, std::string& error) {
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "-h" || argument == "--help") {
            options.help = true;
            return true;
        }
        if (isValueOption(argument)) {
            if (i + 1 >= argc) {
                error = argument + " needs a value";
                return false;
            }
            if (!takeOption(argument, argv[++i], options, error))
                return false;
        } else if (argument.size() > 1 && argument[0] == '-') {
            error = "unknown option " + argument;
            return false;
        } else if (positional < 2) {
            (positional++ == 0 ? options.input : options.output) = argument;
        } else {
            error = "unexpected argument " + argument;
            return false;
        }
    }
    if (positional < 2) {
        error = "an input and an output file are needed";
        return false;
    }
    if (options.radius < 0) {
        error = "--radius is needed";
        return false;
    }
    return true;
}
