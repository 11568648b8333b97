// A few helper threads that wait for rounds of work and join when the object
// ends. A run owns them through its EngineThreads scope. Portable: no
// Windows header.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class RowWorkers {
public:
    // Starts `helpers` threads that wait for work.
    explicit RowWorkers(int helpers);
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

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(int)>* task_ = nullptr;
    // A new round of work raises the generation; helpers run each round once.
    unsigned generation_ = 0;
    int busy_ = 0;
    bool stopping_ = false;
};

// Threads the engine uses per pass: all the processor's cores unless set.
int engineThreadCount();
// 0 means all cores.
void setEngineThreadCount(int count);
