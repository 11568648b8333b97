// The continue selector's dialog step: the main dialog on a frame of its own.
#include "FilterDialogStep.h"

#include <new>

#include "plugin/dialog/MainDialog.h"
#include "plugin/host/DialogOutcome.h"
#include "plugin/host/HostInstance.h"
#include "plugin/host/PlugInContext.h"
#include "plugin/host/PlugInState.h"

namespace {

// The host's main window: parent of the dialog, owner of its message box.
HWND hostWindowOf(const PlugInContext& context) {
    const FilterRecord* record = context.filterRecord;
    const PlatformData* platform = record ? record->platformData : nullptr;
    return platform ? static_cast<HWND>(platform->hostWindow) : nullptr;
}

// Only a dialog that ended with Apply lets the final run start.
int16_t resultOf(INT_PTR ended, HWND owner) {
    switch (ended) {
    case dialogApplied:
        return resultSuccess;
    case dialogCancelled:
        return resultUserCanceled;
    case dialogFailed:
        return resultMemoryFull;
    default:
        // 0 or -1: the dialog never ran, for example under an owner that is no window
        dialogMessageBox(owner, "E", nullptr, MB_OK);
        return resultUserCanceled;
    }
}

}  // namespace

void runFilterDialog(PlugInContext& context) {
    SkinFrame* frame = new (std::nothrow) SkinFrame(&mainFrameContext, hostInstance, &context);
    if (!frame) {
        plugInState.resultCode = resultMemoryFull;
        return;
    }
    plugInState.frame = frame;
    const HWND owner = hostWindowOf(context);
    const INT_PTR ended = DialogBoxParamA(hostInstance, "main", owner, mainDialogProc, 0);
    plugInState.resultCode = resultOf(ended, owner);
    delete frame;
    plugInState.frame = nullptr;
}
