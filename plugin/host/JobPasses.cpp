#include "JobPasses.h"

#include "plugin/host/FilterJob.h"
#include "plugin/host/PlugInState.h"

KernelTable kernelTable;

bool previewIsOff(const FilterJob& job) {
    return plugInState.frame != nullptr && job.parameterValues[parameterPreview] == 0;
}

SmoothingRun smoothingRunOf(const FilterJob& job) {
    SmoothingRun run;
    run.source = engineState.sourcePixels;
    run.sourceRowBytes = engineState.sourceRowBytes;
    run.mask = engineState.maskPixels;
    run.maskRowBytes = engineState.maskRowBytes;
    run.destination = job.outputPixels;
    run.destinationRowBytes = job.outputRowBytes;
    run.planes = job.planes;
    run.width = job.regionWidth;
    run.height = job.regionHeight;
    run.originX = engineState.originX;
    run.originY = engineState.originY;
    run.zoom = engineState.zoom;
    run.displayOffsetX = engineState.displayOffsetX;
    run.displayOffsetY = engineState.displayOffsetY;
    // with the preview switched off the display shows the source
    run.sourceOnly = previewIsOff(job);
    run.workA = engineState.workA;
    run.workB = engineState.workB;
    run.kernel = &kernelTable;
    return run;
}

void processRows(FilterJob& job, int32_t firstRow, int32_t endRow) {
    processRows(smoothingRunOf(job), job.pass, firstRow, endRow);
    if (firstRow < endRow) {
        job.row = endRow;
        job.column = job.regionWidth > 0 ? job.regionWidth : 0;
    }
}
