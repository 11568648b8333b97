#include "JobRun.h"

#include "plugin/host/FilterJob.h"
#include "plugin/host/PlugInContext.h"

bool previewIsOff(const FilterJob& job) {
    return job.context && job.context->dialog && job.parameterValues[parameterPreview] == 0;
}

KernelKey kernelKeyOf(const FilterJob& job) {
    return kernelKeyOf(job.parameterValues[parameterRadius], job.parameterValues[parameterDetail]);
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
    run.threads = engine.threads;
    return run;
}
