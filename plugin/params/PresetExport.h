// Export of all user presets as a registry script the registry editor imports.
#pragma once

#include <windows.h>

#include <cstdint>

struct PresetPrompts;

// The Export action of the preset dialog: asks for a file through prompts,
// writes the presets under keyPath (blocks of at most blockSize bytes) as a
// script and remembers its folder as "PresetsExportDir". True when the preset
// dialog is to close; false when the user called the export off.
bool exportUserPresets(HWND dialog, const PresetPrompts& prompts, const char* keyPath, int32_t blockSize);
