// The peak resident memory of a piece of work, measured in a fresh process:
// this program run again, which does the work alone and reports its own
// high-water mark. A forked child would count every page its parent held,
// and the kernel credits even a child that starts a program anew with the
// parent's peak (in ru_maxrss): only the new process's own mark (VmHWM) is
// free of whatever the parent held before.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct MemoryPeak {
    // The work ran to the end and said it succeeded.
    bool ok = false;
    // The process's peak, and its resident size when the work marked its
    // start (its inputs in place), in bytes.
    double peakBytes = 0;
    double startBytes = 0;
};

// In the fresh process: runs `work`, which calls its argument once its inputs
// are in place, and prints what the parent reads; returns the exit code.
int reportPeakMemory(const std::function<bool(const std::function<void()>& markStart)>& work);

// Runs this program again with `arguments`, which make it call
// reportPeakMemory, and reads what it printed.
MemoryPeak peakMemoryInFreshProcess(const std::vector<std::string>& arguments);
