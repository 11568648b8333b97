/*
 * Finds plug-in folders in the registry by walking key trees. scanRegistryTree builds the start
 * path and walks it under the current user, the local machine and HKEY_USERS .default. walkKey
 * opens each key, hands its text values to scanValues and descends into subkeys up to maxKeyDepth,
 * extending and cutting back one shared key-path buffer. Each value that isFolderValue accepts
 * goes into the candidates table. readRegistryFolder reads one default value and reduces it to the
 * folder of the program it names.
 */
#include "installer/RegistryScan.h"

#include <cstring>

#include "installer/FolderText.h"

namespace {

// Shared by every level of one walk: the table to fill, the hive being walked, and the pattern the
// key path is checked against.
struct TreeWalk {
    FolderCandidates& table;
    HKEY root;
    const char* pattern;
};

// A text value's data, terminated: values are often stored without their zero.
bool readText(DWORD type, BYTE* data, DWORD size) {
    if (type != REG_SZ)
        return false;
    // The buffer always holds one byte more than the size given to the API, so even a full
    // 256-byte value still gets its zero.
    data[size] = '\0';
    return true;
}

void scanValues(TreeWalk& walk, HKEY key, const char* keyPath) {
    for (DWORD index = 0;; ++index) {
        char name[registryTextLength];
        DWORD nameLength = sizeof name;
        BYTE data[registryTextLength + 1];
        // One byte less than data's size, which leaves room for the zero that readText adds.
        DWORD dataSize = registryTextLength;
        DWORD type = 0;
        // the first value that cannot be read ends the key: no more values,
        // or a name or data too long for the buffers
        if (RegEnumValueA(key, index, name, &nameLength, nullptr, &type, data, &dataSize) != ERROR_SUCCESS)
            return;
        if (!readText(type, data, dataSize))
            continue;
        char* text = reinterpret_cast<char*>(data);
        // a quoted folder loses its opening quote
        removeLeadingNonLetters(text);
        if (isFolderValue(keyPath, name, text, walk.pattern))
            addCandidate(walk.table, text, enterFolder);
    }
}

void walkKey(TreeWalk& walk, char* keyPath, int depth) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(walk.root, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    scanValues(walk, key, keyPath);
    const size_t length = std::strlen(keyPath);
    // The depth test sits in the loop condition, so a key at maxKeyDepth still has its values
    // scanned but none of its subkeys entered.
    for (DWORD index = 0; depth < maxKeyDepth; ++index) {
        char name[registryTextLength];
        DWORD nameLength = sizeof name;
        if (RegEnumKeyExA(key, index, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        // a key path that does not fit its buffer is not searched
        if (length + 1 + nameLength >= static_cast<size_t>(folderPathLength))
            continue;
        keyPath[length] = '\\';
        std::strcpy(keyPath + length + 1, name);
        walkKey(walk, keyPath, depth + 1);
        // Cuts the path back to this key's own, so the next sibling is appended at the same place.
        keyPath[length] = '\0';
    }
    RegCloseKey(key);
}

// Builds "prefix\name" in a key path buffer; false when it does not fit.
bool joinKeyPath(char* path, const char* prefix, const char* name) {
    path[0] = '\0';
    if (std::strlen(prefix) + 1 + std::strlen(name) >= static_cast<size_t>(folderPathLength))
        return false;
    std::strcat(std::strcat(std::strcpy(path, prefix), "\\"), name);
    return true;
}

}  // namespace

bool enterFolder(const char* folder) {
    return SetCurrentDirectoryA(folder) != 0;
}

void scanRegistryTree(FolderCandidates& table, const char* first, const char* company, const char* pattern) {
    char start[folderPathLength];
    if (!joinKeyPath(start, first, company))
        return;
    char machineDefault[folderPathLength];
    // The .default pass needs ".default\first\company" to fit in the buffer; when it does not,
    // that pass is skipped.
    const bool haveDefault = joinKeyPath(machineDefault, ".default", start);
    const struct {
        HKEY root;
        const char* key;
    } passes[] = {{HKEY_CURRENT_USER, start}, {HKEY_LOCAL_MACHINE, start}, {HKEY_USERS, machineDefault}};
    for (const auto& pass : passes) {
        if (pass.root == HKEY_USERS && !haveDefault)
            continue;
        TreeWalk walk = {table, pass.root, pattern};
        char keyPath[folderPathLength];
        // Each pass copies the start path into a fresh buffer, since walkKey writes into it.
        std::strcpy(keyPath, pass.key);
        walkKey(walk, keyPath, 0);
    }
}

bool readRegistryFolder(HKEY root, const char* key, const char* subkey, char* folder) {
    char path[folderPathLength];
    if (!joinKeyPath(path, key, subkey))
        return false;
    HKEY opened = nullptr;
    if (RegOpenKeyExA(root, path, 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return false;
    DWORD type = 0;
    DWORD size = registryTextLength;
    BYTE* data = reinterpret_cast<BYTE*>(folder);
    const bool read =
        RegQueryValueExA(opened, nullptr, nullptr, &type, data, &size) == ERROR_SUCCESS && readText(type, data, size);
    RegCloseKey(opened);
    return read && folderOfCommand(folder);
}
