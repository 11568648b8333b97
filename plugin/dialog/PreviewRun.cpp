#include "plugin/dialog/PreviewRun.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "plugin/dialog/BusyIndicator.h"
#include "plugin/dialog/MainDialogControls.h"
#include "plugin/dialog/Navigator.h"
#include "plugin/dialog/PreviewArea.h"
#include "plugin/engine/Clamp.h"
#include "plugin/engine/PixelStore.h"
#include "plugin/host/FilterJob.h"
#include "plugin/host/JobPasses.h"
#include "plugin/host/PlugInContext.h"
#include "plugin/host/RunFilter.h"
#include "skin/Control.h"
#include "skin/ImageCheckBox.h"

namespace {

enum class Attempt { skipped, completed, restarted };

// The busy strip is full after this many advances.
constexpr int32_t busySteps = 15;

// What one preview run works with.
struct PreviewTarget {
    FilterJob& job;
    SkinFrame& frame;
    MainDialogControls& controls;
    PreviewArea& area;
};

void advanceBusyStrip(const PreviewTarget& target, int expected) {
    if (BusyIndicator* busy = target.controls.busyIndicator.get())
        busy->advance(expected);
}

// Every pass over the region, looking at the mouse before rows 15, 31, ...;
// false when a control took a mouse message and the run must start again.
bool runPasses(const PreviewTarget& target) {
    FilterJob& job = target.job;
    const int32_t steps = target.area.rows * std::max(job.passCount, 1) / busySteps;
    return runPassesInSteps(job, previewPollRows, [&](int32_t) {
        advanceBusyStrip(target, steps);
        return !pollDialogInput(target.frame, target.controls);
    });
}

// The end of a completed run: show it, and record it unless it shows a restored
// setting or only redraws the setting of the last completed run.
void finishRun(const PreviewTarget& target, bool settingChanged) {
    FilterJob& job = target.job;
    PreviewArea& area = target.area;
    area.converted = 0;
    if (BusyIndicator* busy = target.controls.busyIndicator.get())
        busy->scheduleClear();
    if (area.started && !area.recomputePending)
        area.refresh();
    std::memcpy(job.lastRunBlock, job.context->block, blockBufferSize);
    if (!job.engine.historyRestoring && settingChanged)
        job.appendHistory();
    job.engine.historyRestoring = 0;
}

// One try at a run. displayStale: an abandoned try may have written part of the
// display, so even the setting of the last completed run must be drawn again.
Attempt attemptRun(const PreviewTarget& target, bool displayStale) {
    FilterJob& job = target.job;
    PreviewArea& area = target.area;
    PlugInContext& context = *job.context;
    advanceBusyStrip(target, -1);
    syncPreviewButtons(job, target.controls);
    job.syncParameters(true);
    const bool unchanged = blocksEqual(context.block, job.lastRunBlock, context.blockSize);
    if (unchanged && !displayStale) {
        job.engine.historyRestoring = 0;
        return Attempt::skipped;
    }
    area.startTick = area.clock();
    job.planes = context.planes;
    job.outputPixels = area.displayPixels;
    job.outputRowBytes = area.width * context.planes;
    prepareRun(job);
    job.syncParameters(true);
    if (!runPasses(target))
        return Attempt::restarted;
    finishRun(target, !unchanged);
    return Attempt::completed;
}

// Every buffer a preview run reads or writes.
bool buffersPresent(const FilterJob& job, const PreviewArea* area) {
    const PlugInContext& context = *job.context;
    const FilterRecord* record = context.filterRecord;
    return area && area->acceptsRuns(context.planes) && record && record->inData && job.engine.workA &&
           job.engine.workB;
}

}  // namespace

int16_t runPreview(FilterJob& job, SkinFrame& frame, MainDialogControls& controls) {
    // without a display buffer there is nothing a run could write to
    if (!buffersPresent(job, controls.previewArea))
        return resultMemoryFull;
    const PreviewTarget target = {job, frame, controls, *controls.previewArea};
    bool displayStale = false;
    while (attemptRun(target, displayStale) == Attempt::restarted)
        displayStale = true;
    return resultSuccess;
}

void placeRegion(FilterJob& job, MainDialogControls& controls) {
    PlugInContext& context = *job.context;
    PreviewArea* area = controls.previewArea;
    EngineState& engine = job.engine;
    engine.originX = engine.originY = 0;
    engine.displayOffsetX = engine.displayOffsetY = 0;
    if (!area || !context.filterRecord) {
        // nothing to preview into: the caller's region from the image's corner
        engine.zoom = 100;
        return;
    }
    const int32_t imageWidth = context.filterRecord->imageSize.h;
    const int32_t imageHeight = context.filterRecord->imageSize.v;
    const int32_t zoom = engine.zoom;
    area->columns = std::min(imageWidth * zoom / 100, previewDisplaySize);
    area->rows = std::min(imageHeight * zoom / 100, previewDisplaySize);
    job.regionWidth = std::min(imageWidth, previewDisplaySize);
    job.regionHeight = std::min(imageHeight, previewDisplaySize);

    Navigator* navigator = controls.navigator;
    if (!navigator)
        return;
    navigator->viewOrigin(zoom, kernelTable.dirty, engine.originX, engine.originY, engine.displayOffsetX,
                          engine.displayOffsetY);
    // a navigator made for another image size must not take the region off the image
    engine.originX = clampTo(engine.originX, 0, imageWidth - job.regionWidth);
    engine.originY = clampTo(engine.originY, 0, imageHeight - job.regionHeight);
}

void syncPreviewButtons(FilterJob& job, MainDialogControls& controls) {
    EngineState& engine = job.engine;
    if (engine.previewResetPending) {
        if (ImageCheckBox* preview = controls.previewCheck) {
            preview->setChecked(true);
            preview->refresh();
        }
        engine.previewResetPending = 0;
    }
    ImageCheckBox* zoom200 = controls.zoom200Check;
    if (!zoom200)
        return;
    // the engine state keeps the box's value as the block stores it
    const int32_t state = zoom200->getValue();
    if (state != engine.lastZoomButtonState) {
        engine.lastZoomButtonState = state;
        engine.zoom = state != 0 ? 200 : 100;
    }
}

bool pollDialogInput(SkinFrame& frame, const MainDialogControls& controls) {
    const PreviewArea* area = controls.previewArea;
    if (!area || !area->started)
        return false;
    HWND dialog = frame.context->window;
    MSG message;
    if (PeekMessageA(&message, dialog, WM_MOUSEMOVE, WM_MBUTTONDBLCLK, PM_REMOVE) && !IsChild(dialog, message.hwnd)) {
        // the routing takes a DC of its own and clears the field: a run inside
        // a paint must get the paint's DC back
        HDC painting = frame.context->windowDC;
        const int handled = frame.routeMouse(dialog, message.message, message.wParam, message.lParam);
        frame.context->windowDC = painting;
        if (handled)
            return true;
    }
    // the restarted run already reflects the notifications that piled up
    PeekMessageA(&message, dialog, WM_SKIN_COMMAND, WM_SKIN_COMMAND, PM_REMOVE);
    return false;
}
