// What the tool does with its command line once the platform's entry point
// has it as UTF-8 words: the same help, messages and exit codes everywhere.
#pragma once

#include <string>
#include <vector>

#include "Options.h"

constexpr int exitSuccess = 0;
// some file could not be read, smoothed or written
constexpr int exitFailure = 1;
// the command line is wrong
constexpr int exitUsage = 2;

// The words after the program's name.
using Arguments = std::vector<std::string>;

// Reads the options; where the command line is wrong, says so with the usage
// and gives false.
bool readCommandLine(const Arguments& arguments, Options& options);
// Prints the help or version, or smooths the files; the exit code.
int runCommandLine(const Options& options);
