// The command line: glissade IN OUT [options], or
// glissade IN... --out-dir DIR [options].
#pragma once

#include <string>
#include <vector>

struct Options {
    std::vector<std::string> inputs;
    // the output of a single input; empty when outputFolder is given
    std::string output;
    std::string outputFolder;
    std::string mask;
    // the plug-in's factory "Default" preset unless given
    int radius = 0;
    int detail = 0;
    // 0: all the processor's cores.
    int threads = 0;
    int jpegQuality = 95;
    // --depth 8: 8-bit outputs from 16-bit inputs too.
    bool eightBitOutput = false;
    bool help = false;
    bool version = false;
};

// The --help text, with the defaults it names.
std::string usageText();

// True for the options followed by a value (--radius 40): that value is no file name.
bool takesValue(const std::string& argument);

// Fills `options`, or says what is wrong with the command line.
bool parseOptions(int argc, const char* const* argv, Options& options, std::string& error);
