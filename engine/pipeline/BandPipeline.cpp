#include "engine/pipeline/BandPipeline.h"

#include <cstdint>
#include <vector>

#include "engine/layout/KernelTable.h"
#include "engine/pipeline/RollingRows.h"
#include "engine/pipeline/RowSmoother.h"
#include "engine/pixels/RowTransfer.h"
#include "engine/pipeline/SmoothingRun.h"
#include "engine/pipeline/ThreadShares.h"

namespace {

// The passes between the fetch and the store.
constexpr int smoothingStages = smoothingPassCount - 2;
// What the fetch and each smoothing pass leave for the pass after it.
constexpr int rollingBuffers = smoothingStages + 1;
constexpr int storePass = smoothingPassCount - 1;

// The bytes of a band's rows that still stay in a core's cache with the
// window rows beside them.
constexpr int64_t bandBytes = 256 * 1024;
constexpr int32_t fewestBandRows = 16;
constexpr int32_t mostBandRows = 64;
// The rows of a band each thread must get for the threads to share the
// smoothing by rows: then the rows a window loads anew at every step (the
// reach above and below) are few beside those it smooths. A band of a wide
// image is short, and its threads share it in strips of columns instead.
constexpr int32_t fewestThreadRows = 16;

// How the threads of a run share a smoothing step.
enum class Sharing {
    // the caller's thread alone
    alone,
    // each thread a strip of columns, its windows kept from band to band
    columnStrips,
    // each thread a share of the band's rows, with one window of its own
    rowBands,
};

class BandRun {
public:
    // smoothed: where the last smoothing pass leaves the whole region, with
    // no store; null: the region goes through the store to the destination.
    BandRun(const SmoothingRun& run, const BandLayout& layout, int16_t* rows, int16_t* smoothed);
    bool go(const BandSteps& steps);

private:
    int16_t* rollingRow(int buffer, int32_t y) const {
        const size_t slot = static_cast<size_t>(buffer) * layout_.rowsHeld + rollingSlot(y, layout_.rowsHeld);
        return rows_ + slot * run_.width * 3;
    }
    // How far `pass` may have gone once the fetch has taken in `fetched` rows:
    // each smoothing pass stays the reach behind the one before it.
    int32_t reachable(int pass, int64_t fetched) const;
    void runPass(int pass, int32_t firstRow, int32_t endRow);
    void fetch(int32_t firstRow, int32_t endRow);
    void smooth(int stage, int32_t firstRow, int32_t endRow);
    void store(int32_t firstRow, int32_t endRow);
    // A thread's scratch for a stage: its own for every stage when the
    // threads share rows, whose windows start afresh at every step anyway.
    RowScratch& scratchOf(int stage, int thread) {
        return (*scratch_)[(sharing_ == Sharing::rowBands ? 0 : stage * threads_) + thread];
    }
    // The columns a thread smooths: its strip, or every column.
    ColumnStrip columnsOf(int thread) const {
        return sharing_ == Sharing::columnStrips ? stripOf(run_.width, thread, threads_) : ColumnStrip{0, run_.width};
    }

    const SmoothingRun& run_;
    const BandLayout& layout_;
    int16_t* rows_;
    int16_t* smoothed_;
    // The run's last pass: the store, or the last smoothing pass.
    int lastPass_;
    // The smoothing passes keep their workers and sharing for the whole run.
    RowWorkers* workers_ = nullptr;
    int threads_ = 1;
    Sharing sharing_ = Sharing::alone;
    std::vector<RowScratch> localScratch_;
    std::vector<RowScratch>* scratch_ = nullptr;
    SmoothingPass passes_[smoothingStages] = {};
};

BandRun::BandRun(const SmoothingRun& run, const BandLayout& layout, int16_t* rows, int16_t* smoothed)
    : run_(run), layout_(layout), rows_(rows), smoothed_(smoothed), lastPass_(smoothed ? storePass - 1 : storePass) {
    const SmoothingPlan& plan = *run.plan;
    // a round of the workers smooths one band
    workers_ = smoothingWorkersFor(run, plan, layout.bandRows);
    threads_ = workers_ ? workers_->threadCount() : 1;
    if (workers_)
        sharing_ = layout.threadsShareRows ? Sharing::rowBands : Sharing::columnStrips;
    const size_t scratchCount = static_cast<size_t>(sharing_ == Sharing::rowBands ? 1 : smoothingStages) * threads_;
    if (run.threads) {
        scratch_ = &run.threads->scratch(static_cast<int>(scratchCount));
    } else {
        localScratch_.resize(scratchCount);
        scratch_ = &localScratch_;
    }
    for (int stage = 0; stage < smoothingStages; ++stage) {
        const bool intoSmoothed = smoothed && stage == smoothingStages - 1;
        passes_[stage] = {&plan,
                          &rowKernelsFor(run.kernelLevel),
                          rollingRow(stage, 0),
                          intoSmoothed ? smoothed : rollingRow(stage + 1, 0),
                          run.width,
                          run.height,
                          layout.rowsHeld,
                          intoSmoothed ? 0 : layout.rowsHeld};
        // every window's memory is taken before the first pixel is written
        for (int thread = 0; thread < threads_; ++thread) {
            const ColumnStrip strip = columnsOf(thread);
            if (strip.first < strip.end)
                prepareScratch(passes_[stage], scratchOf(stage, thread), strip);
        }
    }
}

int32_t BandRun::reachable(int pass, int64_t fetched) const {
    const int stage = pass < storePass ? pass : storePass - 1;
    const int64_t rows = fetched - static_cast<int64_t>(stage) * layout_.reach;
    return static_cast<int32_t>(rows < 0 ? 0 : (rows > run_.height ? run_.height : rows));
}

bool BandRun::go(const BandSteps& steps) {
    int32_t done[smoothingPassCount] = {};
    int64_t rowsDone = 0;
    // every pass moves on by at most a band a step: no rolling buffer is
    // written over before the pass after it has taken its rows in
    for (int64_t fetched = layout_.bandRows; done[lastPass_] < run_.height; fetched += layout_.bandRows) {
        for (int pass = 0; pass <= lastPass_; ++pass) {
            const int32_t target = reachable(pass, fetched);
            if (target <= done[pass])
                continue;
            if (pass == 0 && steps.fetching && !steps.fetching(target))
                return false;
            runPass(pass, done[pass], target);
            if (pass == storePass && steps.stored && !steps.stored(done[pass], target))
                return false;
            rowsDone += target - done[pass];
            done[pass] = target;
            if (steps.progressed && !steps.progressed(rowsDone))
                return false;
        }
    }
    return true;
}

void BandRun::runPass(int pass, int32_t firstRow, int32_t endRow) {
    if (pass == 0)
        fetch(firstRow, endRow);
    else if (pass == storePass)
        store(firstRow, endRow);
    else
        smooth(pass - 1, firstRow, endRow);
}

void BandRun::fetch(int32_t firstRow, int32_t endRow) {
    RowWorkers* workers = workersFor(run_, static_cast<double>(endRow - firstRow) * run_.width);
    inBands(workers, firstRow, endRow, [&](RowBand band, int) {
        for (int32_t y = band.first; y < band.end; ++y)
            fetchRow(run_, y, rollingRow(0, y));
    });
}

void BandRun::smooth(int stage, int32_t firstRow, int32_t endRow) {
    if (sharing_ != Sharing::rowBands) {
        smoothInStrips(workers_, passes_[stage], &scratchOf(stage, 0), firstRow, endRow, run_.width);
        return;
    }
    inBands(workers_, firstRow, endRow, [&](RowBand band, int thread) {
        if (band.first < band.end)
            smoothBand(passes_[stage], scratchOf(stage, thread), band.first, band.end, columnsOf(thread));
    });
}

void BandRun::store(int32_t firstRow, int32_t endRow) {
    storeRows(run_, rollingRow(rollingBuffers - 1, 0), layout_.rowsHeld, firstRow, endRow);
}

}  // namespace

int32_t bandRowsForWidth(int32_t width) {
    const int64_t rowBytes = static_cast<int64_t>(width > 0 ? width : 1) * 3 * sizeof(int16_t);
    const int64_t rows = bandBytes / rowBytes;
    return rows < fewestBandRows ? fewestBandRows : (rows > mostBandRows ? mostBandRows : static_cast<int32_t>(rows));
}

BandLayout bandLayoutOf(const SmoothingRun& run, int32_t bandRows) {
    BandLayout layout;
    layout.bandRows = bandRows > 0 ? bandRows : bandRowsForWidth(run.width);
    const SmoothingPlan& plan = *run.plan;
    layout.reach = plan.reach;
    const int threads = smoothingThreadsFor(run, plan, layout.bandRows);
    layout.threadsShareRows = threads > 1 && layout.bandRows >= fewestThreadRows * threads;
    layout.rowsHeld = layout.bandRows + layout.reach * (layout.threadsShareRows ? 2 : 1);
    layout.sourceRowsHeld = layout.bandRows + smoothingStages * layout.reach;
    layout.destinationRowsHeld = layout.bandRows;
    const uint64_t values = static_cast<uint64_t>(rollingBuffers) * layout.rowsHeld *
                            static_cast<uint64_t>(run.width > 0 ? run.width : 0) * 3;
    // twice the values in bytes, and the largest object a pointer difference can span
    const uint64_t most = static_cast<uint64_t>(PTRDIFF_MAX) / sizeof(int16_t);
    layout.values = values <= most ? static_cast<size_t>(values) : 0;
    return layout;
}

bool streamPasses(const SmoothingRun& run, const BandLayout& layout, int16_t* rows, const BandSteps& steps) {
    if (run.width < 1 || run.height < 1)
        return true;
    BandRun bands(run, layout, rows, nullptr);
    return bands.go(steps);
}

bool smoothPasses(const SmoothingRun& run, const BandLayout& layout, int16_t* rows, int16_t* smoothed,
                  const BandSteps& steps) {
    if (run.width < 1 || run.height < 1)
        return true;
    BandRun bands(run, layout, rows, smoothed);
    return bands.go(steps);
}
