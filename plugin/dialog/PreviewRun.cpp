#include "plugin/dialog/PreviewRun.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "plugin/dialog/BusyIndicator.h"
#include "plugin/dialog/DialogLinks.h"
#include "plugin/dialog/Navigator.h"
#include "plugin/dialog/PreviewArea.h"
#include "plugin/engine/Clamp.h"
#include "plugin/engine/PixelStore.h"
#include "plugin/host/FilterJob.h"
#include "plugin/host/JobPasses.h"
#include "plugin/host/PlugInContext.h"
#include "plugin/host/RunFilter.h"
#include "skin/Control.h"

namespace {

enum class Attempt { skipped, completed, restarted };

// The busy strip is full after this many advances.
constexpr int32_t busySteps = 15;

// Every pass over the region, looking at the mouse before rows 15, 31, ...;
// false when a control took a mouse message and the run must start again.
bool runPasses(FilterJob& job, const PreviewArea& area) {
    const int32_t steps = area.rows * std::max(job.passCount, 1) / busySteps;
    return runPassesInSteps(job, previewPollRows, [&](int32_t) {
        if (job.context->busyIndicator)
            job.context->busyIndicator->advance(steps);
        return !pollDialogInput(job);
    });
}

// The end of a completed run: show it, and record it unless it shows a restored
// setting or only redraws the setting of the last completed run.
void finishRun(FilterJob& job, PreviewArea& area, bool settingChanged) {
    PlugInContext& context = *job.context;
    area.converted = 0;
    if (context.busyIndicator)
        context.busyIndicator->scheduleClear();
    if (area.started && !area.recomputePending)
        area.refresh();
    std::memcpy(job.lastRunBlock, context.block, blockBufferSize);
    if (!job.engine.historyRestoring && settingChanged)
        job.appendHistory();
    job.engine.historyRestoring = 0;
}

// One try at a run. displayStale: an abandoned try may have written part of the
// display, so even the setting of the last completed run must be drawn again.
Attempt attemptRun(FilterJob& job, PreviewArea& area, bool displayStale) {
    PlugInContext& context = *job.context;
    if (context.busyIndicator)
        context.busyIndicator->advance(-1);
    syncPreviewButtons(context);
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
    if (!runPasses(job, area))
        return Attempt::restarted;
    finishRun(job, area, !unchanged);
    return Attempt::completed;
}

}  // namespace

Control* dialogControl(const PlugInContext& context, int index) {
    SkinFrame* frame = dialogFrame(context);
    return frame ? frame->control(index) : nullptr;
}

// Every buffer a preview run reads or writes.
static bool buffersPresent(const FilterJob& job) {
    const PlugInContext& context = *job.context;
    const PreviewArea* area = context.previewArea;
    const FilterRecord* record = context.filterRecord;
    return area && area->acceptsRuns(context.planes) && record && record->inData && job.engine.workA &&
           job.engine.workB;
}

int16_t runPreview(FilterJob& job) {
    // without a display buffer there is nothing a run could write to
    if (!buffersPresent(job))
        return resultMemoryFull;
    PreviewArea* area = job.context->previewArea;
    bool displayStale = false;
    while (attemptRun(job, *area, displayStale) == Attempt::restarted)
        displayStale = true;
    return resultSuccess;
}

void placeRegion(FilterJob& job) {
    PlugInContext& context = *job.context;
    PreviewArea* area = context.previewArea;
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

    auto* navigator = dynamic_cast<Navigator*>(dialogControl(context, parameterNavigator));
    if (!navigator)
        return;
    navigator->viewOrigin(zoom, kernelTable.dirty, engine.originX, engine.originY,
                          engine.displayOffsetX, engine.displayOffsetY);
    // a navigator made for another image size must not take the region off the image
    engine.originX = clampTo(engine.originX, 0, imageWidth - job.regionWidth);
    engine.originY = clampTo(engine.originY, 0, imageHeight - job.regionHeight);
}

void syncPreviewButtons(PlugInContext& context) {
    if (!context.job)
        return;
    EngineState& engine = context.job->engine;
    if (engine.previewResetPending) {
        if (Control* preview = dialogControl(context, parameterPreview)) {
            preview->setValue(2);
            preview->refresh();
        }
        engine.previewResetPending = 0;
    }
    Control* zoom200 = dialogControl(context, parameterZoom200);
    if (!zoom200)
        return;
    const int32_t state = zoom200->getValue();
    if (state != engine.lastZoomButtonState) {
        engine.lastZoomButtonState = state;
        engine.zoom = state != 0 ? 200 : 100;
    }
}

bool pollDialogInput(FilterJob& job) {
    SkinFrame* frame = dialogFrame(*job.context);
    const PreviewArea* area = job.context->previewArea;
    if (!frame || !area || !area->started)
        return false;
    HWND dialog = frame->context->window;
    MSG message;
    if (PeekMessageA(&message, dialog, WM_MOUSEMOVE, WM_MBUTTONDBLCLK, PM_REMOVE) &&
        !IsChild(dialog, message.hwnd)) {
        // the routing takes a DC of its own and clears the field: a run inside
        // a paint must get the paint's DC back
        HDC painting = frame->context->windowDC;
        const int handled = frame->routeMouse(dialog, message.message, message.wParam, message.lParam);
        frame->context->windowDC = painting;
        if (handled)
            return true;
    }
    // the restarted run already reflects the notifications that piled up
    PeekMessageA(&message, dialog, WM_SKIN_COMMAND, WM_SKIN_COMMAND, PM_REMOVE);
    return false;
}
