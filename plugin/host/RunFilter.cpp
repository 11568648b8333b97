#include "RunFilter.h"

#include <optional>

#include "plugin/engine/EngineThreads.h"
#include "plugin/host/FilterJob.h"
#include "plugin/host/JobPasses.h"
#include "plugin/host/PlugInContext.h"
#include "plugin/host/PlugInState.h"
#include "plugin/host/PreviewHooks.h"

namespace {

// Every buffer the passes touch; the continue selector has checked the host's already.
bool buffersPresent(const FilterRecord& record) {
    return record.inData && record.outData && engineState.workA && engineState.workB;
}

bool hostAborts(const FilterRecord& record) {
    return record.abortProc && record.abortProc();
}

void reportProgress(const FilterRecord& record, int32_t done, int32_t total) {
    if (record.progressProc)
        record.progressProc(done, total);
}

int16_t runFinalPasses(FilterJob& job, const FilterRecord& record) {
    if (job.passCount < 1)
        job.passCount = 1;
    for (job.pass = 0; job.pass < job.passCount; ++job.pass) {
        // the host is asked before rows 31, 63, ... of every pass
        int32_t row = 0;
        for (int32_t check = hostCallbackRows - 1; check < job.regionHeight; check += hostCallbackRows) {
            processRows(job, row, check);
            row = check;
            if (hostAborts(record))
                return resultUserCanceled;
            // the host's bar runs once from 0 to the image height over all passes
            const int32_t rowsDone = job.pass * job.regionHeight + check;
            reportProgress(record, rowsDone / job.passCount, job.regionHeight);
        }
        processRows(job, row, job.regionHeight);
    }
    return resultSuccess;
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
    if (!buffersPresent(*record))
        return resultMemoryFull;
    prepareRun(job);
    // the working buffers are new at every continue call: whatever an earlier
    // run cached for equal keys is not in them
    kernelTable.dirty = 1;
    return runFinalPasses(job, *record);
}

}  // namespace

int16_t runFilter(FilterJob& job) {
    if (!job.context)
        return resultSuccess;
    // helper threads, if the run wants any, live no longer than this call,
    // unless an enclosing scope (the continue call, whose dialog may run many
    // previews) already keeps some
    std::optional<EngineThreads> threads;
    if (!EngineThreads::active())
        threads.emplace();
    // the dialog side supplies the preview path along with its preview area
    if (job.context->previewArea)
        return previewHooks.runPreview ? previewHooks.runPreview(job) : resultSuccess;
    return runFinal(job);
}
