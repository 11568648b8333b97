/*
 * Holds a thread count fixed at construction, starts threads_ - 1 helpers only on the first
 * workers() call, and keeps per-thread scratch that only grows, never shrinks.
 */
#include "EngineThreads.h"

#include <thread>

EngineThreads::EngineThreads(int threads) : threads_(threads > 0 ? threads : processorThreads()) {}

EngineThreads::~EngineThreads() {
    // the helpers are joined here, by the thread that made them
    workers_.reset();
}

RowWorkers* EngineThreads::workers() {
    // With a single thread the caller works alone, so no helper is ever started.
    if (threads_ < 2)
        return nullptr;
    if (!workers_)
        workers_ = std::make_unique<RowWorkers>(threads_ - 1);
    return workers_.get();
}

std::vector<RowScratch>& EngineThreads::scratch(int threads) {
    if (static_cast<int>(scratch_.size()) < threads)
        scratch_.resize(threads);
    return scratch_;
}

int processorThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? static_cast<int>(cores) : 1;
}
