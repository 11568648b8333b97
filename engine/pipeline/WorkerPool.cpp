/*
 * Builds a WorkerPool's parts: a thread count fixed when made, row workers started only on first
 * request, and scratch buffers that only grow. processorThreads falls back to one thread when the
 * platform reports none.
 */
#include <thread>

#include "engine/Smoothing.h"
#include "engine/pipeline/WorkerPoolParts.h"

// A count of zero or less takes every processor thread.
WorkerPool::Parts::Parts(int workers) : workers_(workers > 0 ? workers : processorThreads()) {}

WorkerPool::Parts::~Parts() {
    // the workers are joined here, by the thread that made them
    rowWorkers_.reset();
}

RowWorkers* WorkerPool::Parts::rowWorkers() {
    if (workers_ < 2)
        return nullptr;
    if (!rowWorkers_)
        rowWorkers_ = std::make_unique<RowWorkers>(workers_ - 1);
    return rowWorkers_.get();
}

std::vector<RowScratch>& WorkerPool::Parts::scratch(int buffers) {
    if (static_cast<int>(scratch_.size()) < buffers)
        scratch_.resize(buffers);
    return scratch_;
}

WorkerPool::WorkerPool(int workers) : parts_(std::make_unique<Parts>(workers)) {}

WorkerPool::~WorkerPool() = default;

int WorkerPool::workerCount() const {
    return parts_->workerCount();
}

int processorThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? static_cast<int>(cores) : 1;
}
