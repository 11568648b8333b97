// A job's passes on the engine: the engine's description of the run made from
// the job and its engine state, and the module's kernel table. Portable: no Windows header.
#pragma once

#include <cstdint>

#include "plugin/engine/KernelTable.h"
#include "plugin/engine/SmoothingPass.h"
#include "plugin/engine/SmoothingRun.h"
#include "plugin/host/FilterJob.h"

// The kernel of the last run, kept with its dirty flag for as long as the
// module is loaded: an unchanged kernel and region only store again.
extern KernelTable kernelTable;

// Whether the dialog's Preview switch is off: then only pass 0 does anything.
bool previewIsOff(const FilterJob& job);

SmoothingRun smoothingRunOf(const FilterJob& job);

// The job's current pass for rows firstRow up to endRow.
void processRows(FilterJob& job, int32_t firstRow, int32_t endRow);

// Every pass over the job's region in steps of stepRows rows. Before rows
// stepRows - 1, 2 * stepRows - 1, ... of every pass, goOn(rowReached) says
// whether to go on; false when it said stop.
template <typename GoOn>
bool runPassesInSteps(FilterJob& job, int32_t stepRows, GoOn goOn) {
    if (job.passCount < 1)
        job.passCount = 1;
    for (job.pass = 0; job.pass < job.passCount; ++job.pass) {
        int32_t row = 0;
        for (int32_t check = stepRows - 1; check < job.regionHeight; check += stepRows) {
            processRows(job, row, check);
            row = check;
            if (!goOn(check))
                return false;
        }
        processRows(job, row, job.regionHeight);
    }
    return true;
}
