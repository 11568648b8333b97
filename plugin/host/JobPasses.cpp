/*
 * Turns a job into the engine's run description and drives the job's current pass over a band of
 * rows, with one kernel table shared by every run for as long as the module is loaded.
 */
#include "JobPasses.h"

#include "plugin/host/FilterJob.h"
#include "plugin/host/PlugInContext.h"

KernelTable kernelTable;

// With no dialog, during the final run, this is always false.
bool previewIsOff(const FilterJob& job) {
    return job.context && job.context->dialog && job.parameterValues[parameterPreview] == 0;
}

SmoothingRun smoothingRunOf(const FilterJob& job) {
    const EngineState& engine = job.engine;
    SmoothingRun run;
    run.source = engine.sourcePixels;
    run.sourceRowBytes = engine.sourceRowBytes;
    run.mask = engine.maskPixels;
    run.maskRowBytes = engine.maskRowBytes;
    run.destination = job.outputPixels;
    run.destinationRowBytes = job.outputRowBytes;
    run.planes = job.planes;
    run.width = job.regionWidth;
    run.height = job.regionHeight;
    run.originX = engine.originX;
    run.originY = engine.originY;
    run.zoom = engine.zoom;
    run.displayOffsetX = engine.displayOffsetX;
    run.displayOffsetY = engine.displayOffsetY;
    // with the preview switched off the display shows the source
    run.sourceOnly = previewIsOff(job);
    run.workA = engine.workA;
    run.workB = engine.workB;
    // Every run points at the same table, so its dirty flag carries over from one run to the next.
    run.kernel = &kernelTable;
    run.threads = engine.threads;
    return run;
}

void processRows(FilterJob& job, int32_t firstRow, int32_t endRow) {
    // The pass comes from job.pass, which runPassesInSteps advances.
    processRows(smoothingRunOf(job), job.pass, firstRow, endRow);
}
