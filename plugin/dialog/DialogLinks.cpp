#include "plugin/dialog/DialogLinks.h"

#include <windows.h>

#include "plugin/dialog/PreviewArea.h"
#include "plugin/dialog/PreviewRun.h"
#include "plugin/host/FilterJob.h"
#include "plugin/host/PlugInContext.h"
#include "plugin/host/PreviewHooks.h"
#include "plugin/host/ControlAccess.h"
#include "skin/Control.h"
#include "skin/PlugInLink.h"

namespace {

Control* controlOf(SkinFrame* frame, int index) {
    if (!frame || index < 0 || index >= frame->context->controlCount)
        return nullptr;
    return frame->context->controls[index];
}

bool readControl(SkinFrame* frame, int index, int32_t& value) {
    Control* control = controlOf(frame, index);
    if (!control)
        return false;
    value = control->getValue();
    return true;
}

void writeControl(SkinFrame* frame, int index, int32_t value) {
    if (Control* control = controlOf(frame, index))
        control->setValue(value);
}

void storeFrame(PlugInContext* plugIn, SkinFrame* frame) { plugIn->skinFrame = frame; }

// A paint reports on its meter only a run made during that paint.
void forgetRunStart(PlugInContext* plugIn) {
    if (plugIn->previewArea)
        plugIn->previewArea->startTick = 0;
}

}  // namespace

void installDialogLinks(SkinFrame& frame) {
    previewHooks.runPreview = runPreview;
    previewHooks.placeRegion = placeRegion;
    controlAccess.getValue = readControl;
    controlAccess.setValue = writeControl;
    plugInHooks.frameChanged = storeFrame;
    plugInHooks.paintStarting = forgetRunStart;
    if (frame.context->plugIn)
        storeFrame(frame.context->plugIn, &frame);
}

bool restoreSettings(FilterJob& job, bool forward) {
    const bool restored = forward ? job.redoSettings() : job.undoSettings();
    if (!restored)
        return false;
    PlugInContext& context = *job.context;
    if (context.previewArea)
        context.previewArea->recomputePending = 1;
    if (context.skinFrame)
        PostMessageA(context.skinFrame->context->window, WM_PAINT, 0, 0);
    return true;
}
