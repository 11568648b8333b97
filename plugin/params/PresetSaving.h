// Saving and deleting user presets through the preset dialog.
#pragma once

struct PlugInContext;

// Proposes the preset in force, runs the preset dialog over the main dialog of
// context and then saves the block in force under the typed name or deletes
// the named preset, as the dialog asked.
void runPresetDialog(PlugInContext& context);
