// The engine's side of a WorkerPool: the row workers, started on first need,
// and each worker's scratch rows, kept from one chunk of rows to the next.
// Runs reach it through their SmoothingRun. Portable: no Windows header.
#pragma once

#include <memory>
#include <vector>

#include "engine/Smoothing.h"
#include "engine/pipeline/RowSmoother.h"
#include "engine/pipeline/RowWorkers.h"

struct WorkerPool::Parts {
    explicit Parts(int workers);
    ~Parts();

    // Workers per pass, the caller's thread among them.
    int workerCount() const { return workers_; }
    // The workers besides the caller's thread, started now if this is their
    // first use; null when the caller's thread is all there is to use.
    RowWorkers* rowWorkers();
    // At least `buffers` scratch buffers, kept from call to call.
    std::vector<RowScratch>& scratch(int buffers);

private:
    int workers_;
    std::unique_ptr<RowWorkers> rowWorkers_;
    std::vector<RowScratch> scratch_;
};
