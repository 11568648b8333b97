#include "MemoryPeak.h"

#include <cstdio>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What is resident now: the second figure of /proc/self/statm, in pages.
double residentBytes() {
    FILE* statm = std::fopen("/proc/self/statm", "r");
    long pages = 0;
    long resident = 0;
    if (statm) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

}  // namespace

MemoryPeak peakMemoryOf(const std::function<bool(const std::function<void()>& markStart)>& work) {
    MemoryPeak peak;
    int channel[2];
    if (pipe(channel) != 0)
        return peak;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const auto markStart = [&channel] {
            const double start = residentBytes();
            if (write(channel[1], &start, sizeof start) != sizeof start)
                _exit(2);
        };
        _exit(work(markStart) ? 0 : 1);
    }
    close(channel[1]);
    int status = 0;
    const bool waited = child > 0 && waitpid(child, &status, 0) == child;
    const bool marked = waited && read(channel[0], &peak.startBytes, sizeof peak.startBytes) == sizeof peak.startBytes;
    close(channel[0]);
    peak.ok = marked && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // the largest of the waited-for children, in kibibytes on Linux
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    peak.peakBytes = static_cast<double>(usage.ru_maxrss) * 1024;
    return peak;
}
