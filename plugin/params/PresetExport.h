// Export of all user presets as a registry script the registry editor imports.
#pragma once

#include <windows.h>

// The Export action of the preset dialog: asks for a file, writes the script
// and remembers its folder as "PresetsExportDir". True when the preset dialog
// is to close; false when the user called the export off.
bool exportUserPresets(HWND dialog);
