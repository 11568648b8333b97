// Module-level state of the entry point, kept while the host keeps the module loaded.
#pragma once

#include <cstdint>

class FilterJob;
class SkinFrame;

struct PlugInState {
    // Result of the current call; reset at every call, written by the dialog and the run.
    int16_t resultCode = 0;
    // Plane count decided at the start selector: 3 or 4 (0 before any start).
    int requestedPlanes = 0;
    // The image size the start selector asked for (-1 before any start).
    int requestedWidth = -1;
    int requestedHeight = -1;
    int imageWidth = 0;
    int imageHeight = 0;
    FilterJob* currentJob = nullptr;
    // The dialog's frame while the dialog runs; the engine works in preview mode while it is set.
    SkinFrame* frame = nullptr;
};

extern PlugInState plugInState;
