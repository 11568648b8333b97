// The peak resident memory of a piece of work, measured in a child process of
// its own so that nothing else this program holds is counted: the pages of
// libraries this program loaded count only where the work touches them.
#pragma once

#include <functional>

struct MemoryPeak {
    // The work ran to the end and said it succeeded.
    bool ok = false;
    // The child's peak, and its resident size when the work marked its start
    // (its inputs in place), in bytes.
    double peakBytes = 0;
    double startBytes = 0;
};

// Runs `work` in a forked child and waits for it; `work` calls its argument
// once its inputs are in place, to mark where the measured part starts.
// Call it once (the peak is the largest of all children's), before this
// process holds much memory or starts threads: the child starts as a copy.
MemoryPeak peakMemoryOf(const std::function<bool(const std::function<void()>& markStart)>& work);
