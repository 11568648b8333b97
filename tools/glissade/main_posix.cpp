// glissade: smooths image files from the command line exactly as the
// plug-in's final run smooths the host's image.
#include <csignal>

#include "CommandLine.h"

int main(int argc, char** argv) {
    Options options;
    if (!readCommandLine(Arguments(argv + (argc > 0 ? 1 : 0), argv + argc), options))
        return exitUsage;
    // past a file-size limit a write fails with a reason instead of ending the
    // program, so the unfinished file is cleaned away
    std::signal(SIGXFSZ, SIG_IGN);
    return runCommandLine(options);
}
