// The filter's own dialog is not built yet. Until it is, every invocation
// applies the factory preset "DEFAULT", as if the user pressed Apply at once.
#include "FilterDialogStep.h"

#include "plugin/host/HostInstance.h"
#include "plugin/host/PlugInContext.h"
#include "plugin/host/PlugInState.h"
#include "plugin/params/FactoryPresets.h"

void runFilterDialog(PlugInContext& context) {
    // a plug-in file without a usable factory preset cannot produce a result
    if (!loadFactoryPreset(hostInstance, "DEFAULT", context, context.block))
        plugInState.resultCode = resultUserCanceled;
}
