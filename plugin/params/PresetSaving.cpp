#include "PresetSaving.h"

#include <cstdio>
#include <cstring>

#include "plugin/host/PlugInContext.h"
#include "plugin/settings/ParameterBlock.h"
#include "plugin/params/PresetDialog.h"
#include "plugin/settings/PresetNames.h"
#include "plugin/params/PresetPrompts.h"
#include "plugin/params/PresetStore.h"
#include "plugin/params/RegistryAccess.h"
#include "skin/Registry.h"
#include "skin/SkinFrame.h"

namespace {

HWND mainList(const SkinFrame& frame) {
    return GetDlgItem(frame.context->window, frame.context->presetListId);
}

// The list shows the preset in force again, and its text is the name proposed.
void proposeCurrentPreset(const SkinFrame& frame) {
    HWND list = mainList(frame);
    SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(frame.currentPreset), 0);
    char text[prefixBufferSize];
    presetListText(list, frame.currentPreset, text, sizeof text);
    std::snprintf(presetDialog.enteredName, sizeof presetDialog.enteredName, "%s", text);
}

int findEntry(HWND list, const char* wanted) {
    const LRESULT count = SendMessageA(list, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        char text[prefixBufferSize];
        if (presetListText(list, i, text, sizeof text) && _stricmp(text, wanted) == 0)
            return i;
    }
    return -1;
}

void deleteUserPreset(PlugInContext& context) {
    SkinFrame& frame = *context.skinFrame;
    char* name = presetDialog.enteredName;
    uint8_t unused[presetBufferSize];
    const LONG user = accessRegistryValue(HKEY_CURRENT_USER, context.registryKey, name, unused, -1, presetBufferSize);
    const LONG machine =
        accessRegistryValue(HKEY_LOCAL_MACHINE, context.registryKey, name, unused, -1, presetBufferSize);
    if (user != ERROR_SUCCESS && machine != ERROR_SUCCESS) {
        presetPrompts.messageBox(frame.context->window, "Unable to locate User Preset", "Error",
                                 MB_OK | MB_ICONERROR);
        return;
    }
    fillPresetList(frame, frame.context->presetListId);
    selectPreset(context, 0);
}

// Stores the block in force; it stays in force, so nothing is loaded.
void saveUserPreset(PlugInContext& context) {
    SkinFrame& frame = *context.skinFrame;
    char name[presetNameSize];
    std::strcpy(name, presetDialog.enteredName);
    stripPresetPrefix(name);

    const int size = presetDataSize(context);
    context.block[4] = context.blockId;
    context.block[5] = context.blockTag;
    stampChecksum(context.block, size);
    writeRegistryValue(name, context.registryKey, context.block, static_cast<size_t>(size), false);

    fillPresetList(frame, frame.context->presetListId);
    char entry[prefixBufferSize];
    std::strcpy(entry, name);
    prefixName(entry, sizeof entry, validPresetPrefix);
    frame.currentPreset = findEntry(mainList(frame), entry);
    SendMessageA(mainList(frame), CB_SETCURSEL, static_cast<WPARAM>(frame.currentPreset), 0);
}

}  // namespace

void runPresetDialog(PlugInContext& context) {
    SkinFrame* frame = context.skinFrame;
    if (!frame)
        return;
    proposeCurrentPreset(*frame);
    if (showPresetDialog(frame->context, frame->context->window) != 0 || presetDialog.enteredName[0] == '\0')
        return;
    if (presetDialog.deleteRequested)
        deleteUserPreset(context);
    else
        saveUserPreset(context);
}
