// The continue selector's dialog step: the main dialog, made for this invocation.
#include "FilterDialogStep.h"

#include <memory>
#include <new>

#include "plugin/dialog/MainDialog.h"
#include "plugin/host/DialogOutcome.h"
#include "plugin/host/PlugInModule.h"
#include "plugin/host/PlugInContext.h"

namespace {

// The host's main window: parent of the dialog, owner of its message box.
HWND hostWindowOf(const PlugInContext& context) {
    const FilterRecord* record = context.filterRecord;
    const PlatformData* platform = record ? record->platformData : nullptr;
    return platform ? static_cast<HWND>(platform->hostWindow) : nullptr;
}

// Only a dialog that ended with Apply lets the final run start.
int16_t resultOf(INT_PTR ended, HWND owner, const DialogServices& services) {
    switch (ended) {
    case dialogApplied:
        return resultSuccess;
    case dialogCancelled:
        return resultUserCanceled;
    case dialogFailed:
        return resultMemoryFull;
    default:
        // 0 or -1: the dialog never ran, for example under an owner that is no window
        services.messageBox(owner, "E", nullptr, MB_OK);
        return resultUserCanceled;
    }
}

}  // namespace

int16_t runFilterDialog(PlugInContext& context) {
    return runFilterDialog(context, DialogServices{});
}

int16_t runFilterDialog(PlugInContext& context, const DialogServices& services) {
    std::unique_ptr<MainDialog> dialog(new (std::nothrow) MainDialog(context, plugInModule, services));
    if (!dialog)
        return resultMemoryFull;
    const HWND owner = hostWindowOf(context);
    return resultOf(dialog->run(owner), owner, services);
}
