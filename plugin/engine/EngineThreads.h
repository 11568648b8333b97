// What a caller lends the row engine for as long as it keeps this object:
// helper threads, started on first need, and each thread's scratch rows, kept
// from one chunk of rows to the next. Runs reach it through their
// SmoothingRun. Both end with the object, on the thread that made it, so no
// thread is ever started or joined while the module loads or unloads, and
// none outlives its owner. Portable: no Windows header.
#pragma once

#include <memory>
#include <vector>

#include "plugin/engine/RowSmoother.h"
#include "plugin/engine/RowWorkers.h"

class EngineThreads {
public:
    // `threads` threads per pass, the caller's among them; 0: as many as the
    // processor has.
    explicit EngineThreads(int threads = 0);
    // Joins the helpers, if any were started.
    ~EngineThreads();
    EngineThreads(const EngineThreads&) = delete;
    EngineThreads& operator=(const EngineThreads&) = delete;

    int threadCount() const { return threads_; }
    // The helpers, started now if this is their first use; null when one
    // thread is all there is to use.
    RowWorkers* workers();
    // Scratch for `threads` threads, kept from call to call.
    std::vector<RowScratch>& scratch(int threads);

private:
    int threads_;
    std::unique_ptr<RowWorkers> workers_;
    std::vector<RowScratch> scratch_;
};

// The threads the processor runs at once, at least 1.
int processorThreads();
