// The thread of a stage beside the smoothing (rows decoded ahead of it or
// encoded behind it), with the lock and the signal it shares with the
// smoothing's thread.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "Image.h"

class StageThread {
public:
    StageThread() = default;
    ~StageThread() { stop(); }
    StageThread(const StageThread&) = delete;
    StageThread& operator=(const StageThread&) = delete;

    // Takes `given` (the decoder or encoder) into `kept` and starts `work` on
    // it; where no thread can be had, `given` is left as it was.
    template <class Rows, class Work>
    bool start(std::unique_ptr<Rows>& given, std::unique_ptr<Rows>& kept, Work work) {
        kept = std::move(given);
        try {
            thread_ = std::thread(work);
            return true;
        } catch (const std::system_error&) {
            given = std::move(kept);
            return false;
        }
    }

    // Tells the work to stop and waits until it has.
    void stop() {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        changed.notify_all();
        if (thread_.joinable())
            thread_.join();
    }

    std::mutex mutex;
    // notified whenever either side changes what the other waits for
    std::condition_variable changed;
    // set by stop(): the work returns when it sees it
    bool stopping = false;

private:
    std::thread thread_;
};

// `rows` (a reader or writer) handed to a `Stage` for an image like
// `description`, which works it on a StageThread; `rows` back as it was where
// the stage's memory or its thread cannot be had.
template <class Stage, class Rows>
std::unique_ptr<Rows> onStageThread(std::unique_ptr<Rows> rows, const Image& description) {
    std::unique_ptr<Stage> stage;
    try {
        stage = std::make_unique<Stage>(description);
    } catch (const std::bad_alloc&) {
        return rows;
    }
    if (!stage->start(rows))
        return rows;
    return stage;
}
