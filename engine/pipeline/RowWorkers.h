// A few worker threads that wait for rounds of work and join when the object
// ends. A caller owns them through its WorkerPool. Between rounds that
// follow each other closely (the preview's steps, a pass's row chunks) the
// workers spin for a moment instead of sleeping: waking a sleeping thread
// costs tens of microseconds. Portable: no Windows header.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// How long a thread spins for the next event before it sleeps.
constexpr std::chrono::microseconds workerSpinTime(2000);

// A round's work on thread `thread` (0: the caller), given the closure's address.
using RoundTask = void (*)(const void* closure, int thread);

class RowWorkers {
public:
    // Starts `workers` threads that wait for work, spinning for spinTime
    // before they sleep (tests choose it, to take either path for sure).
    explicit RowWorkers(int workers, std::chrono::microseconds spinTime = workerSpinTime);
    // Joins every worker.
    ~RowWorkers();
    RowWorkers(const RowWorkers&) = delete;
    RowWorkers& operator=(const RowWorkers&) = delete;

    // The workers and the calling thread.
    int threadCount() const { return static_cast<int>(threads_.size()) + 1; }
    // Calls task(closure, t) once on every thread t (0: the caller) and
    // returns when all are done.
    void runOnAll(RoundTask task, const void* closure);
    // Calls closure(t) once on every thread t: the workers are handed the
    // closure's address and a function made for its type, so a round neither
    // copies nor wraps it.
    template <typename Closure>
    void runOnAll(const Closure& closure) {
        runOnAll(&callClosure<Closure>, &closure);
    }

private:
    template <typename Closure>
    static void callClosure(const void* closure, int thread) {
        (*static_cast<const Closure*>(closure))(thread);
    }

    void serve(int thread);
    // Waits until the generation differs from `seen` or the workers stop.
    void awaitRound(unsigned seen);
    void awaitWorkers();

    const std::chrono::microseconds spinTime_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    // Written before the generation is raised, read after it is seen raised.
    RoundTask task_ = nullptr;
    const void* closure_ = nullptr;
    // A new round of work raises the generation; workers run each round once.
    std::atomic<unsigned> generation_{0};
    std::atomic<int> busy_{0};
    std::atomic<bool> stopping_{false};
    // Who sleeps on a condition rather than spinning: only they need waking.
    std::atomic<int> sleepingWorkers_{0};
    std::atomic<bool> callerSleeping_{false};
};
