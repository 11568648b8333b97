/*
 * Creates or opens subkey in the current-user hive and then in the local-machine hive, and writes
 * the value into each one that opens. A hive whose key cannot be created is skipped, and the
 * result of the write itself is not checked.
 */
#include "skin/Registry.h"

#include <windows.h>

#include <initializer_list>

void writeRegistryValue(const char* name, const char* subkey, const void* data, size_t size, bool isText) {
    for (HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        HKEY key = nullptr;
        DWORD disposition = 0;
        char emptyClass[] = "";
        if (RegCreateKeyExA(hive, subkey, 0, emptyClass, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                            &disposition) != ERROR_SUCCESS)
            continue;
        RegSetValueExA(key, name, 0, isText ? REG_SZ : REG_BINARY, static_cast<const BYTE*>(data),
                       static_cast<DWORD>(size));
        RegCloseKey(key);
    }
}
