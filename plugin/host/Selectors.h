// The start and continue selectors, apart from the Windows entry point so that
// they build and are tested natively.
#pragma once

#include <cstdint>

#include "plugin/host/FilterRecord.h"
#include "plugin/host/HandOver.h"
#include "plugin/host/Memory.h"

class FilterJob;
struct PlugInContext;

// What the continue selector hands to the parts that need the window system
// and the engine: the dialog, which fills the context's block and returns 0
// after Apply, -128 after Cancel, and the final run; where the job and the
// working buffers come from; and how many threads the engine may use.
struct ContinueSteps {
    int16_t (*runDialog)(PlugInContext& context);
    int16_t (*runFinal)(FilterJob& job);
    MemoryHooks memory = plainMemory();
    // Workers the engine shares each pass among; 0: as many as the processor runs at once.
    int engineWorkers = 0;
};

// Returns the result for the host: -1 for fewer than three planes, 0 otherwise.
// What it asked the host for goes into request, which the caller keeps for
// the continue call.
int16_t startFilter(FilterRecord& record, HostRequest& request);

// Runs one continue call, whose hand-over must match the start's request,
// and returns the result for the host.
int16_t continueFilter(FilterRecord& record, const HostRequest& request, const ContinueSteps& steps);

// Bytes of one working buffer (three 16-bit values per pixel), or 0 when the
// image size is negative or the size does not fit the address space.
size_t workBufferBytes(int width, int height);
