// The continue selector's dialog step: the user settles the context's block
// and the step sets plugInState.resultCode: 0 after Apply, -128 after Cancel
// or when the dialog cannot open, -108 when it could not go on.
#pragma once

struct PlugInContext;

void runFilterDialog(PlugInContext& context);
