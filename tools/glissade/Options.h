// The command line: glissade IN OUT --radius N [--detail N] [--mask MASK] [--threads N].
#pragma once

#include <string>

struct Options {
    std::string input;
    std::string output;
    std::string mask;
    int radius = -1;
    int detail = 0;
    // 0: all the processor's cores.
    int threads = 0;
    bool help = false;
};

extern const char* const usageText;

// Fills `options`, or says what is wrong with the command line.
bool parseOptions(int argc, const char* const* argv, Options& options, std::string& error);
