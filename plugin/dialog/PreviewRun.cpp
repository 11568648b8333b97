#include "plugin/dialog/PreviewRun.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "engine/Smoothing.h"
#include "plugin/dialog/BusyIndicator.h"
#include "plugin/dialog/MainDialogControls.h"
#include "plugin/dialog/Navigator.h"
#include "plugin/dialog/PreviewCache.h"
#include "plugin/dialog/PreviewArea.h"
#include "plugin/host/FilterJob.h"
#include "plugin/host/JobRun.h"
#include "plugin/host/PlugInContext.h"
#include "plugin/host/RunFilter.h"
#include "skin/Control.h"
#include "skin/ImageCheckBox.h"

namespace {

enum class Attempt { skipped, completed, restarted, failed };

// What one preview run works with.
struct PreviewTarget {
    FilterJob& job;
    SkinFrame& frame;
    MainDialogControls& controls;
    PreviewArea& area;
    PreviewCache& cache;
};

void advanceBusyStrip(const PreviewTarget& target, int expected) {
    if (BusyIndicator* busy = target.controls.busyIndicator.get())
        busy->advance(expected);
}

// Between two steps of a run: one more dash of the busy strip, then a look at
// the mouse; false when a control took a mouse message and the run must
// start again with the new settings.
class Steps {
public:
    Steps(const PreviewTarget& target, int32_t expected) : target_(target), expected_(expected) {}

    bool goOn() const {
        advanceBusyStrip(target_, expected_);
        return !pollDialogInput(target_.frame, target_.controls);
    }

private:
    const PreviewTarget& target_;
    int32_t expected_;
};

int32_t stepsOf(int32_t rows, int32_t stepRows) {
    return (rows + stepRows - 1) / stepRows;
}

// Rows of the region in steps of previewPollRows, with a look between steps.
template <typename Rows>
bool inPollSteps(int32_t height, const Steps& steps, const Rows& rows) {
    for (int32_t first = 0; first < height; first += previewPollRows) {
        rows(first, std::min(first + previewPollRows, height));
        if (first + previewPollRows < height && !steps.goOn())
            return false;
    }
    return true;
}

// The region into the display: the source alone with the preview switched
// off; else smoothed into the cache unless it holds the region already, then
// stored from the cache. A run stopped while storing leaves the cache whole.
Attempt runPasses(const PreviewTarget& target) {
    const FilterJob& job = target.job;
    const SmoothingRun run = smoothingRunOf(job);
    if (previewIsOff(job)) {
        const Steps steps(target, stepsOf(run.height, previewPollRows));
        const bool done =
            inPollSteps(run.height, steps, [&](int32_t first, int32_t end) { copySourceRows(run, first, end); });
        return done ? Attempt::completed : Attempt::restarted;
    }
    const PreviewRoom room = {job.engine.previewValues, job.engine.previewValueCount};
    const KernelKey kernel = kernelKeyOf(job);
    // the busy strip fills over a step of every smoothing pass for each band,
    // unless the cache holds the region, and the store's steps
    const bool held = target.cache.holds(run, kernel, room);
    const int32_t smoothingSteps =
        held ? 0 : (smoothingPassCount - 1) * stepsOf(run.height, bandRowsForWidth(run.width));
    const Steps steps(target, smoothingSteps + stepsOf(run.height, previewPollRows));
    BandSteps bandSteps;
    bandSteps.progressed = [&](int64_t) { return steps.goOn(); };
    switch (target.cache.fill(run, kernel, room, job.engine.memory, bandSteps)) {
    case PreviewFill::stopped:
        return Attempt::restarted;
    case PreviewFill::outOfMemory:
        return Attempt::failed;
    case PreviewFill::held:
    case PreviewFill::smoothed:
        break;
    }
    const int16_t* smoothed = target.cache.values();
    const bool done =
        inPollSteps(run.height, steps, [&](int32_t first, int32_t end) { storeRows(run, smoothed, 0, first, end); });
    return done ? Attempt::completed : Attempt::restarted;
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
    const Attempt attempt = runPasses(target);
    if (attempt == Attempt::completed)
        finishRun(target, !unchanged);
    return attempt;
}

// Every buffer a preview run reads or writes.
bool buffersPresent(const FilterJob& job, const PreviewArea* area) {
    const PlugInContext& context = *job.context;
    const FilterRecord* record = context.filterRecord;
    return area && area->acceptsRuns(context.planes) && record && record->inData && job.engine.previewValues;
}

}  // namespace

int16_t runPreview(FilterJob& job, SkinFrame& frame, MainDialogControls& controls, PreviewCache& cache) {
    // without a display buffer there is nothing a run could write to
    if (!buffersPresent(job, controls.previewArea))
        return resultMemoryFull;
    const PreviewTarget target = {job, frame, controls, *controls.previewArea, cache};
    bool displayStale = false;
    Attempt attempt;
    while ((attempt = attemptRun(target, displayStale)) == Attempt::restarted)
        displayStale = true;
    return attempt == Attempt::failed ? resultMemoryFull : resultSuccess;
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
    navigator->viewOrigin(zoom, engine.originX, engine.originY, engine.displayOffsetX, engine.displayOffsetY);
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
