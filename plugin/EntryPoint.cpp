// The plug-in's only export and its load hook, where the host protocol meets
// the dialog. Each selector is one call; the work lives in the selector functions.
#include <windows.h>

#include <cstdint>

#include "plugin/dialog/FilterDialogStep.h"
#include "plugin/host/FilterRecord.h"
#include "plugin/host/PlugInModule.h"
#include "plugin/host/RunFilter.h"
#include "plugin/host/Selectors.h"

HINSTANCE plugInModule = nullptr;

namespace {

const ContinueSteps continueSteps = {runFilterDialog, runFilter};

// What the start call asked the host for; the continue call that follows
// checks the host's hand-over against it.
HostRequest startRequest;

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH)
        plugInModule = instance;
    return TRUE;
}

extern "C" void ENTRYPOINT(int16_t selector, FilterRecord* record, intptr_t* /*data*/, int16_t* result) {
    int16_t outcome = resultSuccess;
    if (selector == selectorStart || selector == selectorContinue) {
        if (!record)
            outcome = resultMemoryFull;
        else if (selector == selectorStart)
            outcome = startFilter(*record, startRequest);
        else
            outcome = continueFilter(*record, startRequest, continueSteps);
    }
    // about, parameters, prepare, finish and unknown selectors have nothing to do

    if (result)
        *result = outcome;
}
