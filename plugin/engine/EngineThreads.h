// What a run lends the row engine while it lasts: helper threads, started on
// first need, and each thread's scratch rows, kept from one chunk of rows to
// the next. Both end with the scope, on the thread that runs the filter, so
// no thread is ever started or joined while the module loads or unloads, and
// none outlives the run. Portable: no Windows header.
#pragma once

#include <memory>
#include <vector>

#include "plugin/engine/RowSmoother.h"
#include "plugin/engine/RowWorkers.h"

class EngineThreads {
public:
    EngineThreads();
    // Joins the helpers, if any were started.
    ~EngineThreads();
    EngineThreads(const EngineThreads&) = delete;
    EngineThreads& operator=(const EngineThreads&) = delete;

    // Whether a scope is open on this module's filter thread.
    static bool active();
    // The helpers of the innermost scope, started now if this is their first
    // use; null without a scope or when one thread is all there is to use.
    static RowWorkers* workers();
    // Scratch for `threads` threads: the innermost scope's, or `local` (resized) without one.
    static std::vector<RowScratch>& scratch(int threads, std::vector<RowScratch>& local);

private:
    EngineThreads* outer_;
    std::unique_ptr<RowWorkers> workers_;
    std::vector<RowScratch> scratch_;
};
