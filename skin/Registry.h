// Values written to both registry hives: the user's copy is the one read back,
// the machine-wide copy is what other programs (the installer) also find.
#pragma once

#include <cstddef>

// Writes size bytes of data as value name under subkey, below HKEY_CURRENT_USER
// and then below HKEY_LOCAL_MACHINE, as REG_SZ when isText (the text without its
// terminating zero; size is its length) and REG_BINARY otherwise. Failures,
// such as a machine hive without write access, are not reported.
void writeRegistryValue(const char* name, const char* subkey, const void* data, size_t size, bool isText);
