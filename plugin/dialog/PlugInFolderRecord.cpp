/*
 * Writes the folder part of the plug-in's own module path to the registry.
 */
#include "plugin/dialog/PlugInFolderRecord.h"

#include "skin/DisplayName.h"
#include "skin/Registry.h"

namespace {

constexpr int pathLength = 400;

}  // namespace

void recordPlugInFolder(HINSTANCE instance) {
    // One spare byte keeps a truncated path terminated.
    char path[pathLength + 1] = {};
    if (GetModuleFileNameA(instance, path, pathLength) == 0)
        return;
    const int length = folderPartLength(path);
    writeRegistryValue("PluginsDir", "Software\\Oakhurst", path, static_cast<size_t>(length), true);
}
