#include "BandPipeline.h"

#include <cstdint>
#include <vector>

#include "plugin/engine/KernelTable.h"
#include "plugin/engine/RollingRows.h"
#include "plugin/engine/RowSmoother.h"
#include "plugin/engine/RowTransfer.h"
#include "plugin/engine/SmoothingRun.h"
#include "plugin/engine/ThreadShares.h"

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
    RowScratch& scratchOf(int stage, int thread) { return (*scratch_)[stage * threads_ + thread]; }

    const SmoothingRun& run_;
    const BandLayout& layout_;
    int16_t* rows_;
    int16_t* smoothed_;
    // The run's last pass: the store, or the last smoothing pass.
    int lastPass_;
    // The smoothing passes keep their helpers and strips for the whole run:
    // each thread's window holds the rows of its own strip from band to band.
    RowWorkers* helpers_ = nullptr;
    int threads_ = 1;
    std::vector<RowScratch> localScratch_;
    std::vector<RowScratch>* scratch_ = nullptr;
    SmoothingPass passes_[smoothingStages] = {};
};

BandRun::BandRun(const SmoothingRun& run, const BandLayout& layout, int16_t* rows, int16_t* smoothed)
    : run_(run), layout_(layout), rows_(rows), smoothed_(smoothed), lastPass_(smoothed ? storePass - 1 : storePass) {
    const SmoothingPlan& plan = run.kernel->plan();
    // a round of the helpers smooths one band
    helpers_ = smoothingHelpersFor(run, plan, layout.bandRows);
    threads_ = helpers_ ? helpers_->threadCount() : 1;
    const size_t scratchCount = static_cast<size_t>(smoothingStages) * threads_;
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
            const ColumnStrip strip = helpers_ ? stripOf(run.width, thread, threads_) : ColumnStrip{0, run.width};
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
    RowWorkers* helpers = helpersFor(run_, static_cast<double>(endRow - firstRow) * run_.width);
    inBands(helpers, firstRow, endRow, [&](RowBand band, int) {
        for (int32_t y = band.first; y < band.end; ++y)
            fetchRow(run_, y, rollingRow(0, y));
    });
}

void BandRun::smooth(int stage, int32_t firstRow, int32_t endRow) {
    smoothInStrips(helpers_, passes_[stage], &scratchOf(stage, 0), firstRow, endRow, run_.width);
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
    layout.reach = run.kernel->plan().reach;
    layout.rowsHeld = layout.bandRows + layout.reach;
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
