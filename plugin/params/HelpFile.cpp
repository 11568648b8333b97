#include "HelpFile.h"

#include <cstdio>
#include <cstring>

#include "skin/CarriedResource.h"
#include "skin/ShellOpen.h"

namespace {

constexpr int carriedNameLimit = 260;

// The resource name of the last carried file written: the help file to open.
struct LastCarried {
    char name[carriedNameLimit] = "";
};

ResourceBytes loadCarried(HMODULE instance, const char* name) {
    return moduleResource(instance, name, MAKEINTRESOURCEA(carriedResourceType));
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

// A copy that already holds the carried bytes is not written again; any other
// copy is replaced.
CarriedFileRules keepingEqualCopies() {
    CarriedFileRules rules;
    rules.keepEqualCopy = true;
    return rules;
}

// True when folder holds the carried bytes afterwards.
bool placeCarried(HMODULE instance, const char* name, const char* folder) {
    return writeCarriedResource(instance, name, folder, keepingEqualCopies()) == CarriedWrite::written;
}

// Resource enumeration callback: writes one carried resource to a file, next
// to the plug-in or else in the maker's common data folder.
BOOL CALLBACK writeCarriedFile(HMODULE instance, LPCSTR /*type*/, LPSTR name, LONG_PTR last) {
    // carried files are stored under names; a name that does not fit cannot be a file name
    char* lastName = reinterpret_cast<LastCarried*>(last)->name;
    if (IS_INTRESOURCE(name) || std::strlen(name) >= static_cast<size_t>(carriedNameLimit))
        return FALSE;
    std::strcpy(lastName, name);
    if (!loadCarried(instance, name).data)
        return FALSE;
    char folder[helpPathLength];
    if (moduleFolder(instance, folder, true) && placeCarried(instance, name, folder))
        return TRUE;
    return commonDataFolder(folder, true) && placeCarried(instance, name, folder) ? TRUE : FALSE;
}

// Opens the copy in folder after making sure it holds the carried bytes; an
// absent copy is not created here, so writing keeps its order of folders.
INT_PTR openVerifiedCopy(HMODULE instance, HWND owner, const char* folder, const char* name, ShellOpener open) {
    char path[carriedPathLength];
    if (!carriedFilePath(folder, name, path) || !fileExists(path) || !placeCarried(instance, name, folder))
        return 0;
    return open(owner, path, SW_SHOWMAXIMIZED);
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

void openHelpFile(HINSTANCE instance, HWND owner, ShellOpener open) {
    LastCarried last;
    if (!EnumResourceNamesA(instance, MAKEINTRESOURCEA(carriedResourceType), writeCarriedFile,
                            reinterpret_cast<LONG_PTR>(&last)))
        return;
    if (!loadCarried(instance, last.name).data)
        return;
    char folder[helpPathLength];
    if (commonDataFolder(folder, true) && openVerifiedCopy(instance, owner, folder, last.name, open) > 32)
        return;
    // the copy next to the plug-in; what the shell answers here is not checked
    if (moduleFolder(instance, folder, true))
        openVerifiedCopy(instance, owner, folder, last.name, open);
}
