#include "RunFilter.h"

#include "plugin/engine/EngineThreads.h"
#include "plugin/host/DialogLink.h"
#include "plugin/host/FilterJob.h"
#include "plugin/host/JobPasses.h"
#include "plugin/host/PlugInContext.h"

namespace {

// Every buffer the passes touch; the continue selector has checked the host's already.
bool buffersPresent(const FilterJob& job, const FilterRecord& record) {
    return record.inData && record.outData && job.engine.workA && job.engine.workB;
}

bool hostAborts(const FilterRecord& record) {
    return record.abortProc && record.abortProc();
}

void reportProgress(const FilterRecord& record, int32_t done, int32_t total) {
    if (record.progressProc)
        record.progressProc(done, total);
}

// The host is asked before rows 31, 63, ... of every pass.
int16_t runFinalPasses(FilterJob& job, const FilterRecord& record) {
    const bool finished = runPassesInSteps(job, hostCallbackRows, [&](int32_t row) {
        if (hostAborts(record))
            return false;
        // the host's bar runs once from 0 to the image height over all passes
        const int32_t rowsDone = job.pass * job.regionHeight + row;
        reportProgress(record, rowsDone / job.passCount, job.regionHeight);
        return true;
    });
    return finished ? resultSuccess : resultUserCanceled;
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
    if (!buffersPresent(job, *record))
        return resultMemoryFull;
    prepareRun(job);
    // the working buffers are new at every continue call: whatever an earlier
    // run cached for equal keys is not in them
    kernelTable.dirty = 1;
    return runFinalPasses(job, *record);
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
