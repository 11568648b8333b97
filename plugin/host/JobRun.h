// A job's run on the engine: the engine's description of the run, made from
// the job and its engine state. Portable: no Windows header.
#pragma once

#include "engine/layout/KernelTable.h"
#include "engine/pipeline/SmoothingRun.h"
#include "plugin/host/FilterJob.h"

// Whether the dialog's Preview switch is off: the display then shows the source.
bool previewIsOff(const FilterJob& job);

// The kernel's keys for the job's radius and detail.
KernelKey kernelKeyOf(const FilterJob& job);

// The run over the job's region; its kernel is the caller's to prepare and set.
SmoothingRun smoothingRunOf(const FilterJob& job);
