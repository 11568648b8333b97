/*
 * Runs a task on a fixed set of helper threads plus the caller, in rounds. runOnAll publishes the
 * task under the mutex, sets busy_ to the helper count, raises the generation and wakes the
 * helpers, does share 0 itself, then waits until busy_ reaches zero. Each helper remembers the
 * last generation it ran, so it runs each round once.
 */
#include "RowWorkers.h"

namespace {

int threadSetting = 0;

}  // namespace

RowWorkers::RowWorkers(int helpers) {
    for (int t = 1; t <= helpers; ++t)
        threads_.emplace_back(&RowWorkers::serve, this, t);
}

RowWorkers::~RowWorkers() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

void RowWorkers::runOnAll(const std::function<void(int)>& task) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        task_ = &task;
        busy_ = static_cast<int>(threads_.size());
        ++generation_;
    }
    wake_.notify_all();
    task(0);
    // the task and everything it reads must outlive every helper's share
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return busy_ == 0; });
    task_ = nullptr;
}

void RowWorkers::serve(int thread) {
    unsigned seen = 0;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this, seen] { return stopping_ || generation_ != seen; });
        if (stopping_)
            return;
        seen = generation_;
        const std::function<void(int)>* task = task_;
        lock.unlock();
        (*task)(thread);
        lock.lock();
        // The last helper to finish wakes the caller waiting in runOnAll.
        if (--busy_ == 0)
            done_.notify_one();
    }
}

int engineThreadCount() {
    if (threadSetting > 0)
        return threadSetting;
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? static_cast<int>(cores) : 1;
}

void setEngineThreadCount(int count) {
    threadSetting = count > 0 ? count : 0;
}
