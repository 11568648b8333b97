#include "engine/pipeline/RowWorkers.h"

#include <chrono>

namespace {

// A hint to the processor that this thread is only waiting.
inline void pauseBriefly() {
#if defined(__i386__) || defined(__x86_64__)
    __builtin_ia32_pause();
#endif
}

// Spins until `ready` holds or the spin time is over; whether it holds.
template <typename Ready>
bool spinUntil(std::chrono::microseconds spinTime, const Ready& ready) {
    const auto end = std::chrono::steady_clock::now() + spinTime;
    for (;;) {
        for (int i = 0; i < 64; ++i) {
            if (ready())
                return true;
            pauseBriefly();
        }
        if (std::chrono::steady_clock::now() >= end)
            return ready();
        // whatever else wants this core gets it
        std::this_thread::yield();
    }
}

}  // namespace

RowWorkers::RowWorkers(int workers, std::chrono::microseconds spinTime) : spinTime_(spinTime) {
    for (int t = 1; t <= workers; ++t)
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

void RowWorkers::runOnAll(RoundTask task, const void* closure) {
    task_ = task;
    closure_ = closure;
    busy_.store(static_cast<int>(threads_.size()));
    generation_.fetch_add(1);
    // spinning workers see the new generation by themselves; waking a sleeper
    // is costly, and the lock makes sure none is about to sleep unwoken
    if (sleepingWorkers_.load() > 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        wake_.notify_all();
    }
    task(closure, 0);
    // the closure and everything it reads must outlive every worker's share
    awaitWorkers();
    task_ = nullptr;
    closure_ = nullptr;
}

void RowWorkers::awaitWorkers() {
    if (spinUntil(spinTime_, [this] { return busy_.load() == 0; }))
        return;
    std::unique_lock<std::mutex> lock(mutex_);
    // announced before the last look at the count: the last worker then either
    // sees the announcement or leaves a count of zero to be seen
    callerSleeping_.store(true);
    done_.wait(lock, [this] { return busy_.load() == 0; });
    callerSleeping_.store(false);
}

void RowWorkers::awaitRound(unsigned seen) {
    const auto ready = [this, seen] { return stopping_.load() || generation_.load() != seen; };
    if (spinUntil(spinTime_, ready))
        return;
    std::unique_lock<std::mutex> lock(mutex_);
    sleepingWorkers_.fetch_add(1);
    wake_.wait(lock, ready);
    sleepingWorkers_.fetch_sub(1);
}

void RowWorkers::serve(int thread) {
    unsigned seen = 0;
    for (;;) {
        awaitRound(seen);
        if (stopping_.load())
            return;
        seen = generation_.load();
        task_(closure_, thread);
        if (busy_.fetch_sub(1) == 1 && callerSleeping_.load()) {
            // the lock orders this wake-up after the caller's last look at the count
            std::lock_guard<std::mutex> lock(mutex_);
            done_.notify_one();
        }
    }
}
