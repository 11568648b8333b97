// Runs the glissade program and collects what it says, plainly through the
// shell or in a child process held to a resource limit.
#pragma once

#include <sys/resource.h>

#include <string>
#include <vector>

struct ToolAnswer {
    // 128 + the signal's number when a signal ended the program
    int exitCode = -1;
    std::string messages;
};

// `arguments` as the shell reads them; standard error comes with standard output.
ToolAnswer runTool(const std::string& arguments);

// With `resource` (RLIMIT_FSIZE, RLIMIT_AS) held to `limit` bytes.
ToolAnswer runToolUnderLimit(const std::vector<std::string>& arguments, int resource, rlim_t limit);

std::string quoted(const std::string& path);
