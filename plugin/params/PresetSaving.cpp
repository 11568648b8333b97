// The part of the preset list that runs the preset dialog, then saves the
// block in force under the typed name or deletes the named preset.
#include "plugin/params/PresetList.h"

#include <cstdio>
#include <cstring>

#include "plugin/host/PlugInContext.h"
#include "plugin/params/PresetDialog.h"
#include "plugin/params/RegistryAccess.h"
#include "plugin/settings/ParameterBlock.h"
#include "plugin/settings/PresetNames.h"
#include "skin/Registry.h"

namespace {

int findEntry(HWND list, const char* wanted) {
    const LRESULT count = SendMessageA(list, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        char text[prefixBufferSize];
        if (presetListText(list, i, text, sizeof text) && _stricmp(text, wanted) == 0)
            return i;
    }
    return -1;
}

}  // namespace

// Proposes the preset in force: the list shows it again, and its text is the name proposed.
void PresetList::runPresetDialog() {
    HWND listWindow = list();
    SendMessageA(listWindow, CB_SETCURSEL, static_cast<WPARAM>(currentEntry), 0);
    char proposed[prefixBufferSize];
    presetListText(listWindow, currentEntry, proposed, sizeof proposed);

    PresetDialog dialog(mainFrame, prompts, plugIn.registryKey, presetDataSize(plugIn));
    openDialog = &dialog;
    const INT_PTR result = dialog.show(window, proposed);
    openDialog = nullptr;
    if (result != 0 || dialog.enteredName()[0] == '\0')
        return;
    if (dialog.deleteRequested())
        deleteUserPreset(dialog.enteredName());
    else
        saveUserPreset(dialog.enteredName());
}

void PresetList::deleteUserPreset(const char* name) {
    char valueName[presetNameSize];
    std::snprintf(valueName, sizeof valueName, "%s", name);
    uint8_t unused[presetBufferSize];
    const LONG user =
        accessRegistryValue(HKEY_CURRENT_USER, plugIn.registryKey, valueName, unused, -1, presetBufferSize);
    const LONG machine =
        accessRegistryValue(HKEY_LOCAL_MACHINE, plugIn.registryKey, valueName, unused, -1, presetBufferSize);
    if (user != ERROR_SUCCESS && machine != ERROR_SUCCESS) {
        prompts.messageBox(window, "Unable to locate User Preset", "Error", MB_OK | MB_ICONERROR);
        return;
    }
    fill();
    select(0);
}

// Stores the block in force; it stays in force, so nothing is loaded.
void PresetList::saveUserPreset(const char* typedName) {
    char name[presetNameSize];
    std::snprintf(name, sizeof name, "%s", typedName);
    stripPresetPrefix(name);

    const int size = presetDataSize(plugIn);
    plugIn.block[4] = plugIn.blockId;
    plugIn.block[5] = plugIn.blockTag;
    stampChecksum(plugIn.block, size);
    writeRegistryValue(name, plugIn.registryKey, plugIn.block, static_cast<size_t>(size), false);

    fill();
    char entry[prefixBufferSize];
    std::strcpy(entry, name);
    prefixName(entry, sizeof entry, validPresetPrefix);
    currentEntry = findEntry(list(), entry);
    SendMessageA(list(), CB_SETCURSEL, static_cast<WPARAM>(currentEntry), 0);
}
