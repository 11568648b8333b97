/*
 * Turns the command line into an Options value and builds the --help text. parseOptions starts
 * radius and detail at the factory defaults, then walks the arguments. Value-taking options
 * consume the next argument and go through takeOption, and other dashed words are refused. The
 * rest are collected as file names, which sortFiles splits into inputs and an output.
 */
#include "Options.h"

#include <cerrno>
#include <cstdlib>
#include <string>

#include "FactoryDefaults.h"
#include "ImageFile.h"

std::string usageText() {
    // The defaults shown are read from the same factory settings that parseOptions starts from, so
    // the text follows them.
    const SmoothSettings factory = factoryDefaultSettings();
    const FormatHelp formats = formatHelp();
    return std::string(
               "Usage: glissade IN OUT [options]\n"
               "  or:  glissade IN... --out-dir DIR [options]\n"
               "Smooths image files, keeping their edges, as the Glissade plug-in does.\n") +
           formats.files +
           "\n"
           "Options:\n"
           "  --out-dir DIR  smooth every IN into DIR, under its own name and type\n"
           "  --radius N     smoothing radius, 0 to 127 (default " +
           std::to_string(factory.radius) +
           ")\n"
           "  --detail N     detail value, 0 to 127 (default " +
           std::to_string(factory.detail) +
           "); both defaults\n"
           "                 are those of the plug-in's \"Default\" preset\n"
           "  --mask MASK    gray selection of the image's size (" +
           formats.masks +
           "):\n"
           "                 0 keeps a pixel, 255 (65535 for 16 bits) smooths it fully\n"
           "  --depth 8      write 8 bits a channel from a 16-bit input too\n"
           "  --quality Q    JPEG quality of the output, 1 to 100 (default 95)\n"
           "  --threads N    threads to smooth with, 1 to 64 (default: all cores); the\n"
           "                 output's bytes are the same whatever the number\n"
           "  --version      the program's version\n" +
           formats.notes;
}

namespace {

constexpr int largestSetting = 127;
constexpr int mostThreads = 64;
constexpr int bestQuality = 100;

// strtol in base 10, then checks that the text is not empty, was used to its end and did not
// overflow long, then the range; for example "12x", "" and "-3" for --radius are all refused.
bool parseNumber(const std::string& name, const char* text, int lowest, int highest, int& value, std::string& error) {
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
    if (name == "--quality")
        return parseNumber("--quality", value, 1, bestQuality, options.jpegQuality, error);
    if (name == "--depth") {
        // 16-bit outputs follow from 16-bit inputs: only the reduction is asked for
        options.eightBitOutput = std::string(value) == "8";
        // Any value but "8" is refused, "16" included.
        if (!options.eightBitOutput)
            error = std::string("--depth must be 8, not \"") + value +
                    "\" (a 16-bit input gives a 16-bit output unless told)";
        return options.eightBitOutput;
    }
    // Only --mask and --out-dir reach here, the two value options left from takesValue's list; an
    // empty name is refused.
    if (*value == '\0') {
        error = name + " needs a file or folder name";
        return false;
    }
    (name == "--mask" ? options.mask : options.outputFolder) = value;
    return true;
}

// Without --out-dir the last of two names is the output.
bool sortFiles(std::vector<std::string>& files, Options& options, std::string& error) {
    // With --out-dir every file name is an input; without it exactly two names are needed.
    if (!options.outputFolder.empty()) {
        if (files.empty()) {
            error = "no input files given";
            return false;
        }
        options.inputs = files;
        return true;
    }
    if (files.size() > 2) {
        error = "unexpected argument " + files[2] + " (several inputs need --out-dir DIR)";
        return false;
    }
    if (files.size() < 2) {
        error = "an input and an output file are needed";
        return false;
    }
    options.inputs = {files[0]};
    options.output = files[1];
    return true;
}

}  // namespace

// Must list exactly the names takeOption handles, since takeOption would store any other value
// option as --out-dir.
bool takesValue(const std::string& argument) {
    return argument == "--radius" || argument == "--detail" || argument == "--mask" || argument == "--threads" ||
           argument == "--quality" || argument == "--out-dir" || argument == "--depth";
}

bool parseOptions(int argc, const char* const* argv, Options& options, std::string& error) {
    const SmoothSettings factory = factoryDefaultSettings();
    options.radius = factory.radius;
    options.detail = factory.detail;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Help and version end the parse at once, so arguments after them go unchecked; those
        // before them were already checked.
        if (argument == "-h" || argument == "--help" || argument == "--version") {
            (argument == "--version" ? options.version : options.help) = true;
            return true;
        }
        if (takesValue(argument)) {
            // The value is the next argument whatever it looks like, so "--radius -5" reaches
            // parseNumber and fails its range.
            if (i + 1 >= argc) {
                error = argument + " needs a value";
                return false;
            }
            if (!takeOption(argument, argv[++i], options, error))
                return false;
        } else if (argument.size() > 1 && argument[0] == '-') {
            error = "unknown option " + argument;
            return false;
        } else {
            files.push_back(argument);
        }
    }
    return sortFiles(files, options, error);
}
