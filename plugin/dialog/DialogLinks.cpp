#include "plugin/dialog/DialogLinks.h"

#include <windows.h>

#include "plugin/dialog/PreviewArea.h"
#include "plugin/dialog/PreviewRun.h"
#include "plugin/host/FilterJob.h"
#include "plugin/host/PlugInContext.h"
#include "skin/Control.h"
#include "skin/SkinFrame.h"

bool FrameDialogLink::readControl(int index, int32_t& value) {
    Control* control = frame.control(index);
    if (!control)
        return false;
    value = control->getValue();
    return true;
}

void FrameDialogLink::writeControl(int index, int32_t value) {
    if (Control* control = frame.control(index))
        control->setValue(value);
}

int16_t FrameDialogLink::runPreview(FilterJob& job) {
    return ::runPreview(job);
}

void FrameDialogLink::placeRegion(FilterJob& job) {
    ::placeRegion(job);
}

SkinFrame* dialogFrame(const PlugInContext& context) {
    const auto* link = dynamic_cast<const FrameDialogLink*>(context.dialog);
    return link ? &link->dialogFrame() : nullptr;
}

bool restoreSettings(FilterJob& job, bool forward) {
    const bool restored = forward ? job.redoSettings() : job.undoSettings();
    if (!restored)
        return false;
    PlugInContext& context = *job.context;
    if (context.previewArea)
        context.previewArea->recomputePending = 1;
    if (SkinFrame* frame = dialogFrame(context))
        PostMessageA(frame->context->window, WM_PAINT, 0, 0);
    return true;
}
