/*
 * Rebuilds a C-style argv from the words so parseOptions can read them, then acts on the options.
 * Help or version is printed without smoothing anything; otherwise the batch run decides between
 * the success and failure exit codes.
 */
#include "CommandLine.h"

#include "BatchRun.h"
#include "Console.h"
#include "resources/ProductVersion.h"

bool readCommandLine(const Arguments& arguments, Options& options) {
    // parseOptions expects the program's name first; the pointers stay valid only while
    // `arguments` lives.
    std::vector<const char*> argv = {"glissade"};
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    std::string error;
    if (parseOptions(static_cast<int>(argv.size()), argv.data(), options, error))
        return true;
    printText(TextStream::errors, "glissade: " + error + "\n" + usageText());
    return false;
}

int runCommandLine(const Options& options) {
    if (options.help) {
        printText(TextStream::output, usageText());
        return exitSuccess;
    }
    if (options.version) {
        printText(TextStream::output, "glissade " GLISSADE_VERSION "\n");
        return exitSuccess;
    }
    return smoothAll(options) ? exitSuccess : exitFailure;
}
