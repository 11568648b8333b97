// Module-level state of the entry point, kept while the host keeps the module loaded.
#pragma once

#include <cstdint>

#include "plugin/host/HandOver.h"

class FilterJob;
class SkinFrame;

struct PlugInState {
    // Result of the current call; reset at every call, written by the dialog and the run.
    int16_t resultCode = 0;
    // The whole image and the planes (3 or 4) the start selector asked for;
    // no planes before any start.
    HostRequest request;
    int imageWidth = 0;
    int imageHeight = 0;
    FilterJob* currentJob = nullptr;
    // The dialog's frame while the dialog runs; the engine works in preview mode while it is set.
    SkinFrame* frame = nullptr;
};

extern PlugInState plugInState;
