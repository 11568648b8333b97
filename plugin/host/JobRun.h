// A job's run on the engine: the settings its kernel is made of. Portable:
// no Windows header.
#pragma once

#include "engine/Smoothing.h"
#include "plugin/host/FilterJob.h"

// Whether the dialog's Preview switch is off: the display then shows the source.
bool previewIsOff(const FilterJob& job);

// The kernel's settings: the job's radius and detail.
SmoothingSettings smoothingSettingsOf(const FilterJob& job);
