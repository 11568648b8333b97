// The job of one invocation and its engine state. Portable: no Windows header.
#pragma once

#include <cstddef>
#include <cstdint>

#include "plugin/host/Memory.h"
#include "plugin/settings/ParameterBlock.h"

class EngineThreads;
struct PlugInContext;

constexpr int historySlots = 200;

// Where the engine reads and writes, and the preview's view of the image,
// for one invocation.
struct EngineState {
    const uint8_t* sourcePixels = nullptr;
    int32_t sourceRowBytes = 0;
    const uint8_t* maskPixels = nullptr;
    int32_t maskRowBytes = 0;
    int32_t originX = 0;
    int32_t originY = 0;
    int32_t displayOffsetX = 0;
    int32_t displayOffsetY = 0;
    int32_t zoom = 100;
    // Room for the preview's smoothed region, at most 600 x 600 pixels of
    // three values each, set aside by the continue call and lent to the
    // dialog's preview cache.
    int16_t* previewValues = nullptr;
    size_t previewValueCount = 0;
    // Where the final run takes its rolling rows from.
    MemoryHooks memory = plainMemory();
    // The continue call's helper threads, shared by every preview of the
    // dialog and the final run; null: each run makes its own.
    EngineThreads* threads = nullptr;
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
    uint8_t* outputPixels = nullptr;
    int32_t planes = 0;
    int32_t regionWidth = 0;
    int32_t regionHeight = 0;
    int32_t outputRowBytes = 0;
    PlugInContext* context = nullptr;
    uint8_t history[historySlots][blockBufferSize];
    uint8_t lastRunBlock[blockBufferSize];
    EngineState engine;
};
