// glissade: smooths image files from the command line exactly as the
// plug-in's final run smooths the host's image.
#include <csignal>
#include <cstdio>
#include <string>

#include "BatchRun.h"
#include "Options.h"
#include "resources/ProductVersion.h"

namespace {

constexpr int exitFailure = 1;
constexpr int exitUsage = 2;

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "glissade: %s\n%s", error.c_str(), usageText().c_str());
        return exitUsage;
    }
    if (options.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::puts("glissade " GLISSADE_VERSION);
        return 0;
    }
    // past a file-size limit a write fails with a reason instead of ending the
    // program, so the unfinished file is cleaned away
    std::signal(SIGXFSZ, SIG_IGN);
    return smoothAll(options) ? 0 : exitFailure;
}
