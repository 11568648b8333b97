#include "skin/CarriedResource.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "skin/DisplayName.h"

namespace {

bool isExcluded(const CarriedFileRules& rules, const char* fileName) {
    for (int i = 0; i < rules.excludedCount; ++i) {
        const char* component = rules.excluded[i];
        if (!component || !component[0])
            return false;
        if (std::strstr(fileName, component))
            return true;
    }
    return false;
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

// A file that cannot be created, such as a read-only one, is not written.
bool writeFile(const char* path, const ResourceBytes& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    file.write(reinterpret_cast<const char*>(bytes.data), bytes.size);
    file.close();
    return file.good();
}

// The file name in place of the resource name; false for a numbered resource
// or a name too long to be converted.
bool fileNameOf(const char* name, char (&fileName)[carriedNameLength]) {
    // carried files are stored under names; a number names no file
    if (IS_INTRESOURCE(name) || std::strlen(name) >= sizeof fileName)
        return false;
    // converted in a copy: the name passed in belongs to the caller
    displayNameFromResourceName(std::strcpy(fileName, name));
    return true;
}

bool pathIn(const char* folder, const char* fileName, char (&path)[carriedPathLength]) {
    if (std::snprintf(path, sizeof path, "%s%s", folder, fileName) < static_cast<int>(sizeof path))
        return true;
    path[0] = '\0';
    return false;
}

}  // namespace

bool carriedFilePath(const char* folder, const char* name, char (&path)[carriedPathLength]) {
    char fileName[carriedNameLength];
    if (fileNameOf(name, fileName))
        return pathIn(folder, fileName, path);
    path[0] = '\0';
    return false;
}

CarriedWrite writeCarriedResource(HMODULE module, const char* name, const char* folder, const CarriedFileRules& rules) {
    const ResourceBytes bytes = moduleResource(module, name, MAKEINTRESOURCEA(carriedResourceType));
    if (!bytes.data)
        return CarriedWrite::missing;
    char fileName[carriedNameLength];
    char path[carriedPathLength];
    if (!fileNameOf(name, fileName) || !pathIn(folder, fileName, path) || isExcluded(rules, fileName))
        return CarriedWrite::passedOver;
    if (rules.divert && rules.divert(fileName, bytes))
        return CarriedWrite::written;
    if (rules.keepEqualCopy && fileHolds(path, bytes))
        return CarriedWrite::written;
    return writeFile(path, bytes) ? CarriedWrite::written : CarriedWrite::failed;
}
