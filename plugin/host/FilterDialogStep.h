// The continue selector's dialog step: fills the context's block and sets
// plugInState.resultCode to 0 (Apply) or -128 (Cancel).
#pragma once

struct PlugInContext;

void runFilterDialog(PlugInContext& context);
