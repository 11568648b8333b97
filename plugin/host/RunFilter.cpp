#include "RunFilter.h"

#include <exception>
#include <memory>
#include <new>

#include "engine/pipeline/BandPipeline.h"
#include "engine/pipeline/EngineThreads.h"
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
int16_t runFinalPasses(FilterJob& job, const FilterRecord& record, KernelTable& kernel) {
    SmoothingRun run = smoothingRunOf(job);
    run.kernel = &kernel;
    const BandLayout layout = bandLayoutOf(run);
    const LayoutRows rows(job.engine.memory, layout);
    if (!rows.data())
        return resultMemoryFull;
    HostChecks checks(record, job.regionHeight);
    int16_t result = resultSuccess;
    try {
        BandSteps steps;
        steps.progressed = [&](int64_t done) { return checks.reach(done); };
        const bool finished = streamPasses(run, layout, rows.data(), steps);
        result = finished ? resultSuccess : resultUserCanceled;
    } catch (const std::exception&) {
        // the threads' windows or the threads themselves could not be had;
        // nothing may be thrown to the host
        result = resultMemoryFull;
    }
    return result;
}

int16_t runFinal(FilterJob& job) {
    const FilterRecord* record = job.context->filterRecord;
    if (!record)
        return resultSuccess;
    job.syncParameters(false);
    job.planes = job.context->planes;
    job.outputPixels = static_cast<uint8_t*>(record->outData);
    job.outputRowBytes = record->outRowBytes;
    job.regionWidth = record->imageSize.h;
    job.regionHeight = record->imageSize.v;
    if (!record->inData || !record->outData)
        return resultMemoryFull;
    prepareRun(job);
    if (job.regionWidth < 1 || job.regionHeight < 1)
        return resultSuccess;
    // the kernel of this run alone; large, so not on the host's stack
    const std::unique_ptr<KernelTable> kernel(new (std::nothrow) KernelTable);
    if (!kernel)
        return resultMemoryFull;
    kernel->prepare(kernelKeyOf(job), job.regionWidth, job.regionHeight);
    return runFinalPasses(job, *record, *kernel);
}

int16_t runWithThreads(FilterJob& job) {
    DialogLink* dialog = job.context->dialog;
    if (dialog && dialog->showsPreview())
        return dialog->runPreview(job);
    return runFinal(job);
}

}  // namespace

int16_t runFilter(FilterJob& job) {
    if (!job.context)
        return resultSuccess;
    if (job.engine.threads)
        return runWithThreads(job);
    // helper threads, if the run wants any, live no longer than this call
    EngineThreads threads;
    job.engine.threads = &threads;
    const int16_t result = runWithThreads(job);
    job.engine.threads = nullptr;
    return result;
}
