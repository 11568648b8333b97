#include "RunFilter.h"

#include "plugin/engine/KernelTable.h"
#include "plugin/engine/SmoothingPass.h"
#include "plugin/host/FilterJob.h"
#include "plugin/host/PlugInContext.h"
#include "plugin/host/PlugInState.h"

namespace {

void takeHostBuffers(const FilterRecord& record) {
    engineState.sourcePixels = static_cast<const uint8_t*>(record.inData);
    engineState.sourceRowBytes = record.inRowBytes;
    const bool withMask = record.haveMask && record.maskData;
    engineState.maskPixels = withMask ? static_cast<const uint8_t*>(record.maskData) : nullptr;
    engineState.maskRowBytes = withMask ? record.maskRowBytes : 0;
}

// The final run covers the whole image at 100%.
void placeWholeImage() {
    engineState.originX = 0;
    engineState.originY = 0;
    engineState.displayOffsetX = 0;
    engineState.displayOffsetY = 0;
    engineState.zoom = 100;
}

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
    int32_t rowsDone = 0;
    for (job.pass = 0; job.pass < job.passCount; ++job.pass) {
        for (job.row = 0; job.row < job.regionHeight; ++job.row) {
            if (job.row % hostCallbackRows == hostCallbackRows - 1) {
                if (hostAborts(record))
                    return resultUserCanceled;
                // the host's bar runs once from 0 to the image height over all passes
                reportProgress(record, rowsDone / job.passCount, job.regionHeight);
            }
            for (job.column = 0; job.column < job.regionWidth; ++job.column)
                processPixel(job);
            ++rowsDone;
        }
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

void prepareRun(FilterJob& job) {
    if (job.context->filterRecord)
        takeHostBuffers(*job.context->filterRecord);
    // the preview's region, origin and zoom are placed by the preview run
    if (!plugInState.frame)
        placeWholeImage();
    kernelTable.prepare(job.parameterValues[parameterRadius] + 18,
                        job.parameterValues[parameterDetail] * job.parameterValues[parameterDetail],
                        job.regionWidth, job.regionHeight);
}

int16_t runFilter(FilterJob& job) {
    if (!job.context)
        return resultSuccess;
    if (job.context->previewArea) {
        // The preview path arrives with the preview area; until then a preview run draws nothing.
        return resultSuccess;
    }
    return runFinal(job);
}
