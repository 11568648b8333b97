// The continue selector's dialog step: the user settles the context's block.
// Returns 0 after Apply, -128 after Cancel or when the dialog cannot open,
// -108 when it could not go on.
#pragma once

#include <cstdint>

struct DialogServices;
struct PlugInContext;

// With the system's message box and shell.
int16_t runFilterDialog(PlugInContext& context);

int16_t runFilterDialog(PlugInContext& context, const DialogServices& services);
