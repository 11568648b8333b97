#include "installer/CarriedFiles.h"

#include <cstdio>
#include <cstring>

#include "installer/PresetBundles.h"
#include "skin/DisplayName.h"
#include "skin/ModuleResource.h"
#include "skin/Registry.h"

namespace {

bool isExcluded(const CarriedFiles& files, const char* fileName) {
    for (const char* component : files.excluded) {
        if (!component[0])
            return false;
        if (std::strstr(fileName, component))
            return true;
    }
    return false;
}

const PresetBundle* bundleFor(const char* fileName) {
    for (const PresetBundle& bundle : presetBundles)
        if (std::strstr(fileName, bundle.marker))
            return &bundle;
    return nullptr;
}

// Only whole records inside the resource are written: a short bundle gives
// fewer presets, never bytes from beyond its end.
void writeBundle(const PresetBundle& bundle, const ResourceBytes& carried) {
    const DWORD size = static_cast<DWORD>(bundle.recordSize);
    for (int i = 1; i <= bundle.recordCount && static_cast<DWORD>(i) * size <= carried.size; ++i) {
        char valueName[64];
        std::snprintf(valueName, sizeof valueName, "%s%.2d", bundle.valuePrefix, i);
        writeRegistryValue(valueName, bundle.key, carried.data + (i - 1) * size, size, false);
    }
}

// A file that cannot be created, such as a read-only one, is passed over.
void writeFile(const char* path, const ResourceBytes& carried) {
    std::FILE* file = std::fopen(path, "wb+");
    if (!file)
        return;
    std::fwrite(carried.data, 1, carried.size, file);
    std::fclose(file);
}

} // namespace

void excludeComponent(CarriedFiles& files, const char* name) {
    if (!name[0] || std::strlen(name) >= static_cast<size_t>(folderPathLength))
        return;
    for (char* entry : files.excluded) {
        if (!entry[0]) {
            std::strcpy(entry, name);
            return;
        }
    }
}

bool extractCarriedFile(CarriedFiles& files, const char* name) {
    const ResourceBytes carried = moduleResource(files.module, name, MAKEINTRESOURCEA(carriedResourceType));
    if (!carried.data)
        return false;
    // the name is converted in a copy: the one passed in belongs to the caller
    char fileName[folderPathLength];
    if (std::strlen(name) >= sizeof fileName)
        return true;
    displayNameFromResourceName(std::strcpy(fileName, name));

    char target[targetPathLength];
    if (std::snprintf(target, sizeof target, "%s%s", files.targetFolder, fileName) >= static_cast<int>(sizeof target))
        return true;
    if (isExcluded(files, fileName))
        return true;
    if (const PresetBundle* bundle = bundleFor(fileName))
        writeBundle(*bundle, carried);
    else
        writeFile(target, carried);
    return true;
}

namespace {

BOOL CALLBACK extractEach(HMODULE, LPCSTR, LPSTR name, LONG_PTR files) {
    // carried files have string names; a numbered resource is not one of them
    if (IS_INTRESOURCE(name))
        return TRUE;
    return extractCarriedFile(*reinterpret_cast<CarriedFiles*>(files), name) ? TRUE : FALSE;
}

} // namespace

void extractCarriedFiles(CarriedFiles& files) {
    EnumResourceNamesA(files.module, MAKEINTRESOURCEA(carriedResourceType), extractEach,
                       reinterpret_cast<LONG_PTR>(&files));
}
