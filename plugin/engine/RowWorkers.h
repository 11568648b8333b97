// A few helper threads that wait for rounds of work and join when the object
// ends. A caller owns them through its EngineThreads. Between rounds that
// follow each other closely (the preview's steps, a pass's row chunks) the
// helpers spin for a moment instead of sleeping: waking a sleeping thread
// costs tens of microseconds. Portable: no Windows header.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// How long a thread spins for the next event before it sleeps.
constexpr std::chrono::microseconds workerSpinTime(2000);

class RowWorkers {
public:
    // Starts `helpers` threads that wait for work, spinning for spinTime
    // before they sleep (tests choose it, to take either path for sure).
    explicit RowWorkers(int helpers, std::chrono::microseconds spinTime = workerSpinTime);
    // Joins every helper.
    ~RowWorkers();
    RowWorkers(const RowWorkers&) = delete;
    RowWorkers& operator=(const RowWorkers&) = delete;

    // The helpers and the calling thread.
    int threadCount() const { return static_cast<int>(threads_.size()) + 1; }
    // Calls task(t) once on every thread t (0: the caller) and returns when all are done.
    void runOnAll(const std::function<void(int)>& task);

private:
    void serve(int thread);
    // Waits until the generation differs from `seen` or the helpers stop.
    void awaitRound(unsigned seen);
    void awaitHelpers();

    const std::chrono::microseconds spinTime_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    // Written before the generation is raised, read after it is seen raised.
    const std::function<void(int)>* task_ = nullptr;
    // A new round of work raises the generation; helpers run each round once.
    std::atomic<unsigned> generation_{0};
    std::atomic<int> busy_{0};
    std::atomic<bool> stopping_{false};
    // Who sleeps on a condition rather than spinning: only they need waking.
    std::atomic<int> sleepingHelpers_{0};
    std::atomic<bool> callerSleeping_{false};
};
