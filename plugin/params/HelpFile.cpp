#include "HelpFile.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "skin/DisplayName.h"
#include "skin/ModuleResource.h"
#include "skin/ShellOpen.h"

namespace {

constexpr int carriedNameLength = 260;
// The resource name of the last carried file written; the help file to open.
char lastCarriedName[carriedNameLength] = "";

ResourceBytes loadCarried(HMODULE instance, const char* name) {
    return moduleResource(instance, name, MAKEINTRESOURCEA(carriedFileType));
}

bool folderExists(const char* path) {
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool fileExists(const char* path) {
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Appends text to path when the whole of it fits.
bool appendToPath(char* path, const char* text) {
    const size_t used = std::strlen(path);
    const size_t length = std::strlen(text);
    if (used + length >= static_cast<size_t>(helpPathLength))
        return false;
    std::memcpy(path + used, text, length + 1);
    return true;
}

bool finishFolder(char* path, bool withSeparator) {
    if (withSeparator && !appendToPath(path, "\\")) {
        path[0] = '\0';
        return false;
    }
    return true;
}

// A copy on disk counts only when it holds exactly the carried bytes: a file
// of the right size in a folder every user can write is not enough.
bool fileHolds(const char* path, const ResourceBytes& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::vector<char> content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return content.size() == bytes.size && std::memcmp(content.data(), bytes.data, bytes.size) == 0;
}

bool writeFile(const char* path, const ResourceBytes& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    file.write(reinterpret_cast<const char*>(bytes.data), bytes.size);
    file.close();
    return file.good();
}

// True when path holds the carried bytes afterwards.
bool placeCarried(const char* path, const ResourceBytes& bytes) {
    return fileHolds(path, bytes) || writeFile(path, bytes);
}

// The carried file's path in folder, or false when it does not fit.
bool carriedPath(char* path, const char* name) {
    char displayName[carriedNameLength];
    std::snprintf(displayName, sizeof displayName, "%s", name);
    return appendToPath(path, displayNameFromResourceName(displayName));
}

// Opens the copy in path after making sure it holds the carried bytes; an
// absent copy is not created here, so writing keeps its order of folders.
INT_PTR openVerifiedCopy(HWND owner, const char* path, const ResourceBytes& bytes) {
    if (!fileExists(path) || !placeCarried(path, bytes))
        return 0;
    return openWithShell(owner, path, SW_SHOWMAXIMIZED);
}

}  // namespace

bool moduleFolder(HINSTANCE instance, char* path, bool withSeparator) {
    const DWORD length = GetModuleFileNameA(instance, path, helpPathLength);
    if (length == 0 || length >= static_cast<DWORD>(helpPathLength)) {
        path[0] = '\0';
        return false;
    }
    for (DWORD i = length - 1; i >= 1; --i) {
        if (path[i] == '\\') {
            path[i] = '\0';
            break;
        }
    }
    if (!folderExists(path)) {
        path[0] = '\0';
        return false;
    }
    return finishFolder(path, withSeparator);
}

bool commonDataFolder(char* path, bool withSeparator) {
    char windowsFolder[MAX_PATH];
    const UINT length = GetWindowsDirectoryA(windowsFolder, MAX_PATH);
    if (length < 3 || length >= MAX_PATH) {
        path[0] = '\0';
        return false;
    }
    std::snprintf(path, helpPathLength, "%.3sDocuments and Settings\\All Users\\Application Data\\Oakhurst",
                  windowsFolder);
    if (!folderExists(path) && !CreateDirectoryA(path, nullptr)) {
        path[0] = '\0';
        return false;
    }
    return finishFolder(path, withSeparator);
}

BOOL CALLBACK writeCarriedFile(HMODULE instance, LPCSTR /*type*/, LPSTR name, LONG_PTR) {
    // carried files are stored under names; a name that does not fit cannot be a file name
    if (IS_INTRESOURCE(name) || std::strlen(name) >= sizeof lastCarriedName)
        return FALSE;
    std::strcpy(lastCarriedName, name);
    const ResourceBytes bytes = loadCarried(instance, name);
    if (!bytes.data || bytes.size == 0)
        return FALSE;

    char path[helpPathLength];
    if (moduleFolder(instance, path, true) && carriedPath(path, name) && placeCarried(path, bytes))
        return TRUE;
    if (!commonDataFolder(path, true) || !carriedPath(path, name))
        return FALSE;
    return placeCarried(path, bytes) ? TRUE : FALSE;
}

void openHelpFile(HINSTANCE instance, HWND owner) {
    lastCarriedName[0] = '\0';
    if (!EnumResourceNamesA(instance, MAKEINTRESOURCEA(carriedFileType), writeCarriedFile, 0))
        return;
    const ResourceBytes bytes = loadCarried(instance, lastCarriedName);
    if (!bytes.data)
        return;
    char path[helpPathLength];
    if (commonDataFolder(path, true) && carriedPath(path, lastCarriedName) &&
        openVerifiedCopy(owner, path, bytes) > 32)
        return;
    // the copy next to the plug-in; what the shell answers here is not checked
    if (moduleFolder(instance, path, true) && carriedPath(path, lastCarriedName))
        openVerifiedCopy(owner, path, bytes);
}
