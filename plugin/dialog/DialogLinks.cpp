#include "plugin/dialog/DialogLinks.h"

#include <windows.h>

#include "plugin/dialog/MainDialogControls.h"
#include "plugin/dialog/PreviewArea.h"
#include "plugin/dialog/PreviewRun.h"
#include "plugin/host/FilterJob.h"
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

// From the moment the dialog has made its preview area until it goes, even
// when the area has no display buffer: the run then fails rather than write
// the host's output.
bool FrameDialogLink::showsPreview() const {
    return controls.previewArea != nullptr;
}

int16_t FrameDialogLink::runPreview(FilterJob& job) {
    return ::runPreview(job, frame, controls, previewCache);
}

void FrameDialogLink::placeRegion(FilterJob& job) {
    ::placeRegion(job, controls);
}

bool FrameDialogLink::restoreSettings(FilterJob& job, bool forward) {
    const bool restored = forward ? job.redoSettings() : job.undoSettings();
    if (restored)
        recomputeAtNextPaint();
    return restored;
}

void FrameDialogLink::showNewSettings() {
    if (controls.previewArea && controls.previewArea->started)
        recomputeAtNextPaint();
}

void FrameDialogLink::recomputeAtNextPaint() {
    if (controls.previewArea)
        controls.previewArea->recomputePending = 1;
    if (frame.context->window)
        PostMessageA(frame.context->window, WM_PAINT, 0, 0);
}
