// The continue selector's dialog step: the main dialog on a frame of its own.
#include "FilterDialogStep.h"

#include <new>

#include "plugin/dialog/MainDialog.h"
#include "plugin/host/DialogOutcome.h"
#include "plugin/host/HostInstance.h"
#include "plugin/host/PlugInContext.h"
#include "plugin/host/PlugInState.h"

namespace {

// Only a dialog that ended with Apply lets the final run start.
int16_t resultOf(INT_PTR ended) {
    switch (ended) {
    case dialogApplied:
        return resultSuccess;
    case dialogCancelled:
        return resultUserCanceled;
    case dialogFailed:
        return resultMemoryFull;
    default:
        // 0 or -1: the dialog never ran, for example under an owner that is no window
        dialogMessageBox(hostWindow, "E", nullptr, MB_OK);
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
    const INT_PTR ended = DialogBoxParamA(hostInstance, "main", hostWindow, mainDialogProc, 0);
    plugInState.resultCode = resultOf(ended);
    delete frame;
    plugInState.frame = nullptr;
}
