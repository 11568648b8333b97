/*
 * Derives a run's switches and kernel settings from the job's unpacked parameters.
 */
#include "JobRun.h"

#include "plugin/host/FilterJob.h"
#include "plugin/host/PlugInContext.h"

bool previewIsOff(const FilterJob& job) {
    return job.context && job.context->dialog && job.parameterValues[parameterPreview] == 0;
}

SmoothingSettings smoothingSettingsOf(const FilterJob& job) {
    // Fills the settings in order: radius, then detail.
    return {job.parameterValues[parameterRadius], job.parameterValues[parameterDetail]};
}
