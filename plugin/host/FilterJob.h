// The job of one invocation and its engine state. Portable: no Windows header.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/Smoothing.h"
#include "plugin/host/Memory.h"
#include "plugin/settings/ParameterBlock.h"

struct PlugInContext;

constexpr int historySlots = 200;

// Where the engine reads and writes, and the preview's view of the image,
// for one invocation.
struct EngineState {
    // The host's image and selection, and where the run writes: the host's
    // output, or the preview's display.
    SmoothingImages images;
    // The part of the image a run smooths: the whole image, or the preview's
    // region at its zoom.
    SmoothingRegion region;
    // Room for the preview's smoothed region, at most 600 x 600 pixels of
    // three values each, set aside by the continue call and lent to the
    // dialog's preview cache.
    int16_t* previewValues = nullptr;
    size_t previewValueCount = 0;
    // Where the final run takes its rolling rows from.
    MemoryHooks memory = plainMemory();
    // The continue call's workers, shared by every preview of the dialog and
    // the final run; null: each run makes its own.
    WorkerPool* workers = nullptr;
    int32_t lastZoomButtonState = -1;
    int32_t previewResetPending = 1;
    int32_t historyRestoring = 0;
};

class FilterJob {
public:
    explicit FilterJob(PlugInContext* owner);

    // Clears the context's back-pointer; called before the job is deleted.
    void detach();

    // Packs the controls' values into the context's block (fromControls) or
    // unpacks the block into parameterValues.
    void syncParameters(bool fromControls);
    // Gives every control of the layout its value from parameterValues.
    void pushParametersToControls();

    // Records the context's block as the newest snapshot of the settings history.
    void appendHistory();
    // Step back or forward through the history: the context's block, the
    // unpacked values and the controls take the snapshot, and the preview run
    // that shows it records nothing. False when there is nothing to restore.
    bool undoSettings();
    bool redoSettings();

    int32_t parameterValues[maxParameters];
    int32_t historyPosition = 0;
    int32_t historyNewest = 0;
    PlugInContext* context = nullptr;
    uint8_t history[historySlots][blockBufferSize];
    uint8_t lastRunBlock[blockBufferSize];
    EngineState engine;
};
