/*
 * Implements the shared fixtures: the paths the test main fills in, a registry fixture that
 * records each key it creates and each value it sets and undoes them in its destructor, a
 * temporary folder removed with all it holds, and small file helpers. setText and setBinary both
 * go through setValue, which first creates the missing keys along the path, so createdKeys runs
 * from shallow to deep.
 */
#include "TestSupport.h"

#include <fstream>
#include <iterator>
#include <sstream>

std::string installerPath;
std::string pluginPath;
std::string fixturePath;

namespace {

// folder must end in a backslash. Attributes are reset to normal before deleting, and subfolders
// are emptied before the folder itself is removed; failures are ignored.
void removeTree(const std::string& folder) {
    WIN32_FIND_DATAA found = {};
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            if (name == "." || name == "..")
                continue;
            const std::string path = folder + name;
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                removeTree(path + "\\");
            else
                DeleteFileA(path.c_str());
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
}

}  // namespace

bool keyExists(HKEY root, const std::string& key) {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return false;
    RegCloseKey(opened);
    return true;
}

// Values go first. A value set in a key that existed before is deleted, but that key stays.
RegistryFixture::~RegistryFixture() {
    for (const Value& value : setValues) {
        HKEY key = nullptr;
        if (RegOpenKeyExA(value.root, value.key.c_str(), 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
            RegDeleteValueA(key, value.name.c_str());
            RegCloseKey(key);
        }
    }
    // deepest first: a key is removed only once its subkeys are gone
    for (auto key = createdKeys.rbegin(); key != createdKeys.rend(); ++key)
        RegDeleteKeyA(key->root, key->path.c_str());
}

// Walks every prefix of the path: for "A\\B\\C" it checks "A", then "A\\B", then "A\\B\\C".
// Starting each search at next + 1 steps past the backslash just found. Prefixes missing now are
// recorded for deletion.
void RegistryFixture::expectKey(HKEY root, const std::string& key) {
    size_t next = 0;
    while (next != std::string::npos) {
        next = key.find('\\', next + 1);
        const std::string part = key.substr(0, next);
        if (!keyExists(root, part))
            createdKeys.push_back({root, part});
    }
}

// Uses the same prefix walk. Only keys that RegCreateKeyExA reports as new are recorded, so
// parents that already existed survive the destructor.
void RegistryFixture::createKeys(HKEY root, const std::string& key) {
    size_t next = 0;
    while (next != std::string::npos) {
        next = key.find('\\', next + 1);
        const std::string part = key.substr(0, next);
        HKEY created = nullptr;
        DWORD disposition = 0;
        if (RegCreateKeyExA(root, part.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &created, &disposition) ==
            ERROR_SUCCESS) {
            if (disposition == REG_CREATED_NEW_KEY)
                createdKeys.push_back({root, part});
            RegCloseKey(created);
        }
    }
}

// If the key cannot be opened, nothing is set or recorded. A null name is recorded as the empty
// name, which the registry treats as the same default value.
void RegistryFixture::setValue(HKEY root, const std::string& key, const char* name, DWORD type, const BYTE* data,
                               DWORD size) {
    createKeys(root, key);
    HKEY opened = nullptr;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_SET_VALUE, &opened) != ERROR_SUCCESS)
        return;
    RegSetValueExA(opened, name, 0, type, data, size);
    RegCloseKey(opened);
    setValues.push_back({root, key, name ? name : ""});
}

void RegistryFixture::setText(HKEY root, const std::string& key, const char* name, const std::string& text,
                              DWORD type) {
    // stored without the terminating zero, as the plug-in stores its folder
    setValue(root, key, name, type, reinterpret_cast<const BYTE*>(text.data()), static_cast<DWORD>(text.size()));
}

void RegistryFixture::setBinary(HKEY root, const std::string& key, const char* name, const std::vector<BYTE>& data) {
    setValue(root, key, name, REG_BINARY, data.data(), static_cast<DWORD>(data.size()));
}

TempFolder::TempFolder() {
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    // GetTempPathA's path ends in a backslash, so root becomes the temporary folder, a unique name
    // and a backslash.
    root = std::string(temp) + uniqueName("glissade-installer") + "\\";
    CreateDirectoryA(root.c_str(), nullptr);
}

TempFolder::~TempFolder() {
    removeTree(root);
}

// Splits relative at backslashes and creates each level in turn. "Editor\\Plug-Ins" creates root +
// "Editor\\", then returns root + "Editor\\Plug-Ins\\".
std::string TempFolder::make(const std::string& relative) const {
    std::string path = root;
    std::istringstream parts(relative);
    for (std::string part; std::getline(parts, part, '\\');) {
        path += part + "\\";
        CreateDirectoryA(path.c_str(), nullptr);
    }
    return path;
}

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened reads as the empty string.
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

bool fileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string uniqueName(const char* stem) {
    // The process id plus a per-process counter: the first call in process 1234 with stem "x"
    // gives "x-1234-1".
    static int counter = 0;
    return std::string(stem) + "-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter);
}
