/*
 * Wraps the Win32 registry calls that presets and the maker strings need. accessRegistryValue
 * opens the key for reading and then picks a path by mode: -1 closes that handle and deletes
 * through a second open with full access, a positive mode enumerates value mode - 1, and 0 reads
 * the named value. Every handle it opens is closed before it returns. The maker strings are read
 * from HKEY_CURRENT_USER and written through writeRegistryValue.
 */
#include "RegistryAccess.h"

#include <cstring>

#include "skin/Registry.h"

namespace {

LONG deleteValue(HKEY root, const char* subkey, const char* name) {
    HKEY key = nullptr;
    LONG code = RegOpenKeyExA(root, subkey, 0, KEY_ALL_ACCESS, &key);
    if (code != ERROR_SUCCESS)
        return code;
    code = RegDeleteValueA(key, name);
    RegCloseKey(key);
    return code;
}

LONG enumerateValue(HKEY key, DWORD index, char* name, uint8_t* data, int size, DWORD& length) {
    // Name and data share the one size, so a name or data longer than size makes RegEnumValueA
    // return ERROR_MORE_DATA.
    DWORD nameLength = static_cast<DWORD>(size);
    length = static_cast<DWORD>(size);
    return RegEnumValueA(key, index, name, &nameLength, nullptr, nullptr, data, &length);
}

LONG readValue(HKEY key, const char* name, uint8_t* data, int size, DWORD& length) {
    // The first query passes no buffer and only learns the value's length; clamping it to size
    // makes a larger value fail on the second query with ERROR_MORE_DATA instead of overrunning
    // data.
    LONG code = RegQueryValueExA(key, name, nullptr, nullptr, nullptr, &length);
    if (code != ERROR_SUCCESS)
        return code;
    if (length > static_cast<DWORD>(size))
        length = static_cast<DWORD>(size);
    return RegQueryValueExA(key, name, nullptr, nullptr, data, &length);
}

}  // namespace

LONG accessRegistryValue(HKEY root, const char* subkey, char* name, uint8_t* data, int mode, int size,
                         DWORD* dataLength) {
    // These inputs are rejected before any key is opened.
    if (mode < -1 || size <= 0)
        return ERROR_INVALID_PARAMETER;
    HKEY key = nullptr;
    LONG code = RegOpenKeyExA(root, subkey, 0, KEY_READ, &key);
    if (code != ERROR_SUCCESS)
        return code;
    DWORD length = 0;
    if (mode == -1) {
        // The read-only handle cannot delete, so it is closed and deleteValue reopens the key with
        // KEY_ALL_ACCESS.
        RegCloseKey(key);
        return deleteValue(root, subkey, name);
    }
    if (mode > 0)
        code = enumerateValue(key, static_cast<DWORD>(mode - 1), name, data, size, length);
    else
        code = readValue(key, name, data, size, length);
    RegCloseKey(key);
    if (dataLength)
        *dataLength = code == ERROR_SUCCESS ? length : 0;
    return code;
}

const char* readMakerString(const char* subkey, const char* valueName, char* text) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, subkey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return text;
    // text is stored without its terminating zero, though some readers append one
    char read[makerStringSize + 1];
    // Asking for one byte less than read holds leaves room for the zero at read[length], even when
    // the stored text fills the whole request.
    DWORD length = makerStringSize;
    const LONG code = RegQueryValueExA(key, valueName, nullptr, nullptr, reinterpret_cast<BYTE*>(read), &length);
    RegCloseKey(key);
    if (code != ERROR_SUCCESS)
        return text;
    read[length] = '\0';
    // a text that leaves no room for the zero in the caller's buffer is not taken
    const size_t textLength = std::strlen(read);
    // A 400-byte text fits in read but is refused here, because text has 400 bytes and also needs
    // its zero.
    if (textLength < static_cast<size_t>(makerStringSize))
        std::memcpy(text, read, textLength + 1);
    return text;
}

void writeMakerString(const char* valueName, const char* text) {
    // strlen leaves out the terminating zero, so the value is stored without it.
    writeRegistryValue(valueName, makerRegistryKey, text, std::strlen(text), true);
}
