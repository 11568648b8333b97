// The registry operations of the preset store and the preset export.
#pragma once

#include <windows.h>

#include <cstdint>

// The maker's key, home of "PluginsDir" and "PresetsExportDir".
constexpr const char* makerRegistryKey = "Software\\Oakhurst";
constexpr int makerStringSize = 400;

// Mode -1 deletes the value named by name; mode 0 reads that value's data;
// mode n > 0 enumerates the value n - 1 into name and data. size is the room
// in both buffers (for name, terminating zero included); a name or data that
// does not fit fails. dataLength, when given, receives the bytes read.
// Returns the Win32 error code, 0 for success.
LONG accessRegistryValue(HKEY root, const char* subkey, char* name, uint8_t* data, int mode, int size,
                         DWORD* dataLength = nullptr);

// A text value below HKEY_CURRENT_USER into text, a buffer of makerStringSize
// bytes that keeps its previous content when the value cannot be read in full;
// returns text.
const char* readMakerString(const char* subkey, const char* valueName, char* text);

// Writes text as valueName under the maker's key, in both hives.
void writeMakerString(const char* valueName, const char* text);
