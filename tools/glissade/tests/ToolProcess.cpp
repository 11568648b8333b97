/*
 * Runs the glissade program for the tests and returns its exit code and merged output. runTool
 * goes through the shell with popen. runToolUnderLimit forks, routes both output streams into a
 * pipe, applies one resource limit in the child only, and executes the program directly. Both
 * decode the wait status with exitCodeOf.
 */
#include "ToolProcess.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

int exitCodeOf(int status) {
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    // A signal gives 128 plus its number, for example 137 for signal 9; any other status gives -1.
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

// Under AddressSanitizer an address-space limit leaves no room for its shadow
// memory; its own cap on one allocation stands in for the limit there.
void limitInChild(int resource, rlim_t limit) {
#if defined(__SANITIZE_ADDRESS__)
    if (resource == RLIMIT_AS) {
        // A limit of 768 MB becomes max_allocation_size_mb=768, appended after any options already
        // set; execv passes this environment on to the program.
        const std::string cap = "max_allocation_size_mb=" + std::to_string(limit >> 20);
        const char* options = std::getenv("ASAN_OPTIONS");
        setenv("ASAN_OPTIONS", options ? (std::string(options) + ":" + cap).c_str() : cap.c_str(), 1);
        return;
    }
#endif
    // Both the soft and the hard limit are set, so the program cannot raise its own.
    const rlimit bounds = {limit, limit};
    setrlimit(resource, &bounds);
}

std::string readAll(int descriptor) {
    std::string text;
    char buffer[256];
    ssize_t got;
    // Reads until end of file or an error.
    while ((got = read(descriptor, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(got));
    return text;
}

}  // namespace

std::string quoted(const std::string& path) {
    return "'" + path + "'";
}

ToolAnswer runTool(const std::string& arguments) {
    const std::string command = std::string(GLISSADE_TOOL_PATH) + " " + arguments + " 2>&1";
    ToolAnswer answer;
    FILE* pipe = popen(command.c_str(), "r");
    // exitCode stays -1 when the command cannot be started.
    if (!pipe)
        return answer;
    char buffer[256];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        answer.messages.append(buffer, got);
    // pclose returns the shell's wait status.
    answer.exitCode = exitCodeOf(pclose(pipe));
    return answer;
}

ToolAnswer runToolUnderLimit(const std::vector<std::string>& arguments, int resource, rlim_t limit) {
    ToolAnswer answer;
    int output[2];
    if (pipe(output) != 0)
        return answer;
    const pid_t child = fork();
    if (child == 0) {
        dup2(output[1], STDOUT_FILENO);
        dup2(output[1], STDERR_FILENO);
        close(output[0]);
        // The limit is set after fork, so only the child and the program it becomes are held to
        // it.
        limitInChild(resource, limit);
        std::vector<char*> argv = {const_cast<char*>(GLISSADE_TOOL_PATH)};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(GLISSADE_TOOL_PATH, argv.data());
        // This is reached only if execv fails; _exit skips the exit handlers and buffered output
        // inherited from the parent.
        _exit(127);
    }
    // Closing the parent's write end lets readAll see end of file once the child's copies close.
    // Reading before waiting keeps the child from blocking on a full pipe.
    close(output[1]);
    answer.messages = readAll(output[0]);
    close(output[0]);
    int status = 0;
    // If fork failed, child is -1, readAll has already seen end of file, and exitCode stays -1.
    if (child > 0 && waitpid(child, &status, 0) == child)
        answer.exitCode = exitCodeOf(status);
    return answer;
}
