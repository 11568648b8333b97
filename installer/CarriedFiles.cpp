#include "installer/CarriedFiles.h"

#include <cstdio>
#include <cstring>

#include "installer/PresetBundles.h"
#include "skin/CarriedResource.h"
#include "skin/Registry.h"

namespace {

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

// A preset bundle goes into the registry instead of the folder.
bool divertBundle(const char* fileName, const ResourceBytes& carried) {
    const PresetBundle* bundle = bundleFor(fileName);
    if (bundle)
        writeBundle(*bundle, carried);
    return bundle != nullptr;
}

}  // namespace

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
    const char* excluded[maxExcludedComponents];
    for (int i = 0; i < maxExcludedComponents; ++i)
        excluded[i] = files.excluded[i];
    CarriedFileRules rules;
    rules.excluded = excluded;
    rules.excludedCount = maxExcludedComponents;
    rules.divert = divertBundle;
    // a file that cannot be written, such as a read-only one, is passed over
    return writeCarriedResource(files.module, name, files.targetFolder, rules) != CarriedWrite::missing;
}

namespace {

BOOL CALLBACK extractEach(HMODULE, LPCSTR, LPSTR name, LONG_PTR files) {
    // carried files have string names; a numbered resource is not one of them
    if (IS_INTRESOURCE(name))
        return TRUE;
    return extractCarriedFile(*reinterpret_cast<CarriedFiles*>(files), name) ? TRUE : FALSE;
}

}  // namespace

void extractCarriedFiles(CarriedFiles& files) {
    EnumResourceNamesA(files.module, MAKEINTRESOURCEA(carriedResourceType), extractEach,
                       reinterpret_cast<LONG_PTR>(&files));
}
