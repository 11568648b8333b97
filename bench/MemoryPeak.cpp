/*
 * Measures a piece of work's peak resident memory by running this same executable again as a child
 * process. The parent spawns /proc/self/exe with arguments that make it call reportPeakMemory, and
 * the child's standard output goes into a pipe. The child samples VmRSS when the work marks its
 * start and VmHWM at the end, and prints both with reportFormat. The parent scans that line back
 * with the same format string, then waits for the child and checks its exit code.
 */
#include "MemoryPeak.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

extern char** environ;

namespace {

// A size /proc/self/status gives in kB ("VmRSS:", "VmHWM:"), in bytes; 0 when missing.
double statusBytes(const char* field) {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return 0;
    char line[256];
    double kilobytes = 0;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, field, length) == 0) {
            // strtod skips the spaces after the field name and stops at the unit, so "VmRSS:
            // 1234 kB" gives 1234.
            kilobytes = std::strtod(line + length, nullptr);
            break;
        }
    }
    std::fclose(status);
    return kilobytes * 1024;
}

constexpr const char* reportFormat = "memory start %lf peak %lf\n";

}  // namespace

int reportPeakMemory(const std::function<bool(const std::function<void()>& markStart)>& work) {
    double start = 0;
    const bool ok = work([&start] { start = statusBytes("VmRSS:"); });
    if (!ok)
        return 1;
    std::printf(reportFormat, start, statusBytes("VmHWM:"));
    return 0;
}

MemoryPeak peakMemoryInFreshProcess(const std::vector<std::string>& arguments) {
    MemoryPeak peak;
    int channel[2];
    if (pipe(channel) != 0)
        return peak;
    std::vector<char*> argv = {const_cast<char*>("/proc/self/exe")};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, channel[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, channel[0]);
    pid_t child = 0;
    const bool spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its own copy of the write end, so reading sees end of file once the child
    // exits; a child that printed nothing then fails the scan instead of blocking it.
    close(channel[1]);
    FILE* report = fdopen(channel[0], "r");
    const bool read = spawned && report && std::fscanf(report, reportFormat, &peak.startBytes, &peak.peakBytes) == 2;
    if (report)
        std::fclose(report);
    else
        close(channel[0]);
    int status = 0;
    const bool waited = spawned && waitpid(child, &status, 0) == child;
    peak.ok = read && waited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return peak;
}
