// The continue selector's dialog step: the main dialog on a frame of its own.
#include "FilterDialogStep.h"

#include <new>

#include "plugin/dialog/MainDialog.h"
#include "plugin/host/HostInstance.h"
#include "plugin/host/PlugInContext.h"
#include "plugin/host/PlugInState.h"

void runFilterDialog(PlugInContext& context) {
    SkinFrame* frame = new (std::nothrow) SkinFrame(&mainFrameContext, hostInstance, &context);
    if (!frame) {
        plugInState.resultCode = resultMemoryFull;
        return;
    }
    plugInState.frame = frame;
    const INT_PTR ended = DialogBoxParamA(hostInstance, "main", hostWindow, mainDialogProc, 0);
    // the dialog itself always ends with 0: anything else means it never opened
    if (ended != 0) {
        dialogMessageBox(hostWindow, "E", nullptr, MB_OK);
        plugInState.resultCode = resultUserCanceled;
    }
    delete frame;
    plugInState.frame = nullptr;
}
