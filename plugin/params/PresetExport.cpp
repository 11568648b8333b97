/*
 * Exports the user presets to a registry script file. exportUserPresets fills a save-file request
 * with a proposed name and the last export folder. chooseExportFile then asks until the user
 * settles on a file, confirming any replacement. writeScript writes the header and one line per
 * stored value, and the chosen folder is remembered for the next export. A file that cannot be
 * opened still counts as a finished export.
 */
#include "PresetExport.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "plugin/params/PresetPrompts.h"
#include "plugin/params/RegistryAccess.h"
#include "plugin/settings/PresetNames.h"

namespace {

constexpr int exportPathSize = 400;
constexpr const char* exportFolderValue = "PresetsExportDir";

// "Software\Oakhurst\Glissade" proposes "Glissade Presets".
void proposeFileName(const char* keyPath, char* file) {
    const char* separator = std::strrchr(keyPath, '\\');
    if (separator)
        std::snprintf(file, exportPathSize, "%s Presets", separator + 1);
    else
        std::snprintf(file, exportPathSize, "Presets");
}

bool fileExists(const char* path) {
    std::ifstream file(path, std::ios::binary);
    return file.good();
}

// Asks until the user takes a file, replacing an existing one only on request.
bool chooseExportFile(HWND dialog, const PresetPrompts& prompts, OPENFILENAMEA& request) {
    if (!prompts.chooseSaveFile(&request))
        return false;
    // Each round asks once: OK keeps the existing file, any other answer reopens the file chooser,
    // and cancelling the chooser calls the export off.
    while (fileExists(request.lpstrFile)) {
        const char* shortName = request.lpstrFile + request.nFileOffset;
        if (prompts.messageBox(dialog, "This file already exists. Replace existing file?", shortName,
                               MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
            return true;
        if (!prompts.chooseSaveFile(&request))
            return false;
    }
    return true;
}

void writeScript(std::ofstream& script, const char* keyPath, int32_t blockSize) {
    script << registryScriptHeader(keyPath);
    // Values are read by 1-based index until a read fails, so the first failed read ends the
    // script, whether the list is exhausted or a value cannot be read.
    for (int n = 1;; ++n) {
        char name[presetBufferSize];
        uint8_t data[presetBufferSize];
        DWORD length = 0;
        if (accessRegistryValue(HKEY_CURRENT_USER, keyPath, name, data, n, blockSize, &length) != ERROR_SUCCESS)
            return;
        // a name with a line break cannot be one script line: it stays out rather than break the script
        std::string line;
        if (registryScriptLine(name, data, static_cast<int>(length), line))
            script << line;
    }
}

}  // namespace

bool exportUserPresets(HWND dialog, const PresetPrompts& prompts, const char* keyPath, int32_t blockSize) {
    char file[exportPathSize];
    char fileTitle[exportPathSize] = "";
    proposeFileName(keyPath, file);
    char lastFolder[makerStringSize] = "";
    readMakerString(makerRegistryKey, exportFolderValue, lastFolder);
    OPENFILENAMEA request = {};
    request.lStructSize = sizeof request;
    request.hwndOwner = dialog;
    // The filter is pairs of zero-terminated strings closed by an empty one; the literal's own
    // terminator supplies the last zero.
    request.lpstrFilter = "*.reg\0*.reg;\0";
    request.lpstrFile = file;
    request.nMaxFile = exportPathSize;
    request.lpstrFileTitle = fileTitle;
    request.nMaxFileTitle = exportPathSize;
    request.lpstrInitialDir = lastFolder[0] ? lastFolder : nullptr;
    request.lpstrTitle = "Export User Presets. Choose a Filename.";
    request.lpstrDefExt = "reg";
    request.Flags = OFN_HIDEREADONLY;
    if (!chooseExportFile(dialog, prompts, request))
        return false;

    std::ofstream script(file, std::ios::binary | std::ios::trunc);
    // A file that cannot be created still returns true: the preset dialog closes, and the folder
    // is not remembered.
    if (!script)
        return true;
    writeScript(script, keyPath, blockSize);
    script.close();

    // the folder with its separator, where the next export starts
    const size_t folderLength = std::min<size_t>(request.nFileOffset, std::strlen(file));
    writeMakerString(exportFolderValue, std::string(file, folderLength).c_str());
    return true;
}
