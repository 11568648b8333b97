#include "RunFilter.h"

#include <exception>
#include <memory>
#include <new>

#include "engine/Smoothing.h"
#include "plugin/host/DialogLink.h"
#include "plugin/host/FilterJob.h"
#include "plugin/host/JobRun.h"
#include "plugin/host/LayoutRows.h"
#include "plugin/host/PlugInContext.h"

namespace {

bool hostAborts(const FilterRecord& record) {
    return record.abortProc && record.abortProc();
}

void reportProgress(const FilterRecord& record, int32_t done, int32_t total) {
    if (record.progressProc)
        record.progressProc(done, total);
}

// The host is asked before rows 31, 63, ... of every pass, in that order,
// whichever way the passes interleave: each check falls due once the run has
// done as many rows, over all passes, as the passes one after another would
// have done by then.
class HostChecks {
public:
    HostChecks(const FilterRecord& record, int32_t height) : record_(record), height_(height) {}

    // Makes every check that is due; false when the host aborts.
    bool reach(int64_t rowsDone) {
        for (; pass_ < smoothingPassCount; ++pass_, row_ = hostCallbackRows - 1) {
            for (; row_ < height_; row_ += hostCallbackRows) {
                const int64_t due = static_cast<int64_t>(pass_) * height_ + row_;
                if (rowsDone < due)
                    return true;
                if (hostAborts(record_))
                    return false;
                // the host's bar runs once from 0 to the image height over all passes
                reportProgress(record_, static_cast<int32_t>(due / smoothingPassCount), height_);
            }
        }
        return true;
    }

private:
    const FilterRecord& record_;
    int32_t height_;
    int pass_ = 0;
    int32_t row_ = hostCallbackRows - 1;
};

// The passes streamed through the image in bands, their rolling rows taken
// for this run alone.
int16_t runFinalPasses(FilterJob& job, const FilterRecord& record, SmoothingKernel& kernel) {
    const EngineState& engine = job.engine;
    try {
        const SmoothingPasses passes(engine.images, engine.region, kernel, engine.workers);
        const LayoutRows rows(engine.memory, passes.needs());
        if (!rows.data())
            return resultMemoryFull;
        HostChecks checks(record, engine.region.height);
        BandSteps steps;
        steps.progressed = [&](int64_t done) { return checks.reach(done); };
        return passes.streamBands(rows.data(), steps) ? resultSuccess : resultUserCanceled;
    } catch (const std::exception&) {
        // the kernel's plan, the workers' windows or the workers themselves
        // could not be had; nothing may be thrown to the host
        return resultMemoryFull;
    }
}

int16_t runFinal(FilterJob& job) {
    const FilterRecord* record = job.context->filterRecord;
    if (!record)
        return resultSuccess;
    job.syncParameters(false);
    EngineState& engine = job.engine;
    engine.images.planes = job.context->planes;
    engine.images.destination = {static_cast<uint8_t*>(record->outData), record->outRowBytes};
    engine.region.width = record->imageSize.h;
    engine.region.height = record->imageSize.v;
    if (!record->inData || !record->outData)
        return resultMemoryFull;
    prepareRun(job);
    if (engine.region.width < 1 || engine.region.height < 1)
        return resultSuccess;
    // the kernel of this run alone
    std::unique_ptr<SmoothingKernel> kernel;
    try {
        kernel = std::make_unique<SmoothingKernel>(smoothingSettingsOf(job));
    } catch (const std::exception&) {
        return resultMemoryFull;
    }
    return runFinalPasses(job, *record, *kernel);
}

int16_t runWithWorkers(FilterJob& job) {
    DialogLink* dialog = job.context->dialog;
    if (dialog && dialog->showsPreview())
        return dialog->runPreview(job);
    return runFinal(job);
}

}  // namespace

int16_t runFilter(FilterJob& job) {
    if (!job.context)
        return resultSuccess;
    if (job.engine.workers)
        return runWithWorkers(job);
    // workers, if the run wants any, live no longer than this call
    WorkerPool workers;
    job.engine.workers = &workers;
    const int16_t result = runWithWorkers(job);
    job.engine.workers = nullptr;
    return result;
}
