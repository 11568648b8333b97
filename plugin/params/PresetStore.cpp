#include "PresetStore.h"

#include <cstring>

#include "plugin/host/FilterJob.h"
#include "plugin/host/PlugInContext.h"
#include "plugin/params/FactoryPresets.h"
#include "plugin/settings/ParameterBlock.h"
#include "plugin/settings/PresetNames.h"
#include "plugin/params/PresetPrompts.h"
#include "plugin/params/PresetSaving.h"
#include "plugin/params/RegistryAccess.h"
#include "skin/DisplayName.h"
#include "skin/SkinFrame.h"

int32_t listedPresetCount = 0;
void (*presetLoadedHook)(PlugInContext& context) = nullptr;

namespace {

// User presets in the list: when the listing stopped early, registry values
// beyond it must not stand in for the entries that follow.
int32_t listedUserPresets = 0;

constexpr const char* saveEntryText = "SAVE USER PRESET";

HWND presetList(const SkinFrame* frame) {
    if (!frame || !frame->context->window)
        return nullptr;
    return GetDlgItem(frame->context->window, frame->context->presetListId);
}

// The dialog keeps a hidden button after the list; clicking it takes the focus off the list.
void clickButtonAfterList(const FrameContext& context) {
    if (HWND button = GetDlgItem(context.window, context.presetListId + 1))
        SendMessageA(button, BM_CLICK, 0, 0);
}

void addEntry(HWND list, const char* text) {
    SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

void addUserPresets(HWND list, const PlugInContext& plugIn) {
    for (int n = 1; n <= presetListSize; ++n) {
        char name[prefixBufferSize] = {};
        uint8_t data[presetBufferSize] = {};
        if (accessRegistryValue(HKEY_CURRENT_USER, plugIn.registryKey, name, data, n, presetDataSize(plugIn)) !=
            ERROR_SUCCESS)
            return;
        prefixName(name, sizeof name, isValidBlock(plugIn, data) ? validPresetPrefix : invalidPresetPrefix);
        addEntry(list, name);
        ++listedPresetCount;
        ++listedUserPresets;
    }
}

BOOL CALLBACK addFactoryPreset(HMODULE, LPCSTR, LPSTR name, LONG_PTR list) {
    // a preset is found again by its name: numbered ones and overlong names cannot be
    if (IS_INTRESOURCE(name) || std::strlen(name) >= static_cast<size_t>(presetBufferSize))
        return TRUE;
    char text[presetBufferSize];
    std::strcpy(text, name);
    addEntry(reinterpret_cast<HWND>(list), displayNameFromResourceName(text));
    ++listedPresetCount;
    return TRUE;
}

// Puts data in force: the block, the unpacked values and the controls.
void loadBlock(PlugInContext& context, const uint8_t* data) {
    std::memcpy(context.block, data, static_cast<size_t>(presetDataSize(context)));
    if (context.job) {
        context.job->syncParameters(false);
        context.job->pushParametersToControls();
    }
    if (presetLoadedHook)
        presetLoadedHook(context);
}

void showAsCurrent(SkinFrame* frame, int index) {
    if (HWND list = presetList(frame)) {
        SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        frame->currentPreset = index;
    }
}

void loadUserPreset(PlugInContext& context, const uint8_t* data, int index) {
    SkinFrame* frame = context.skinFrame;
    if (isValidBlock(context, data))
        loadBlock(context, data);
    else
        presetPrompts.messageBox(frame ? frame->context->window : nullptr, "Not Valid Preset         ", "Error",
                                 MB_OK | MB_ICONERROR);
    showAsCurrent(frame, index);
}

// An entry beyond the user presets: a factory preset, or else the way to the preset dialog.
void loadFactoryOrAsk(PlugInContext& context, HWND list, int index) {
    if (SendMessageA(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0) == CB_ERR)
        return;
    // a text too long for any resource name stays empty and so names none
    char name[prefixBufferSize];
    presetListText(list, index, name, sizeof name);
    resourceNameFromDisplayName(name);
    HMODULE module = context.skinFrame->context->instance;
    if (name[0] == '\0' || !FindResourceA(module, name, MAKEINTRESOURCEA(factoryPresetType))) {
        runPresetDialog(context);
        return;
    }
    SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    uint8_t data[presetBufferSize] = {};
    // a factory block that fails its checksum is passed over without a word
    if (!loadFactoryPreset(module, name, context, data))
        return;
    loadBlock(context, data);
    showAsCurrent(context.skinFrame, index);
}

}  // namespace

int presetDataSize(const PlugInContext& context) {
    if (context.blockSize < 0)
        return 0;
    return context.blockSize < presetBufferSize ? context.blockSize : presetBufferSize;
}

bool presetListText(HWND list, int index, char* text, int size) {
    text[0] = '\0';
    const LRESULT length = SendMessageA(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == CB_ERR || length >= size)
        return false;
    return SendMessageA(list, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)) != CB_ERR;
}

void fillPresetList(SkinFrame& frame, int listId) {
    FrameContext& context = *frame.context;
    listedPresetCount = 0;
    listedUserPresets = 0;
    const bool firstFill = listId != context.presetListId;
    context.presetListId = listId;

    HWND list = GetDlgItem(context.window, listId);
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    if (context.plugIn)
        addUserPresets(list, *context.plugIn);
    EnumResourceNamesA(context.instance, MAKEINTRESOURCEA(factoryPresetType), addFactoryPreset,
                       reinterpret_cast<LONG_PTR>(list));
    addEntry(list, saveEntryText);

    SendMessageA(list, CB_SETCURSEL, 0, 0);
    clickButtonAfterList(context);
    if (firstFill && context.plugIn)
        selectPreset(*context.plugIn, -1);
}

void selectPreset(PlugInContext& context, int index) {
    // the start-up preset is counted back from the end of the presets
    if (index == -1)
        index = listedPresetCount - context.defaultPresetOffset;
    if (index < 0)
        return;

    char name[presetBufferSize] = {};
    uint8_t data[presetBufferSize] = {};
    SkinFrame* frame = context.skinFrame;
    HWND list = presetList(frame);
    const bool userEntry = !list || index < listedUserPresets;
    if (userEntry && accessRegistryValue(HKEY_CURRENT_USER, context.registryKey, name, data, index + 1,
                                         presetDataSize(context)) == ERROR_SUCCESS)
        loadUserPreset(context, data, index);
    else if (list)
        loadFactoryOrAsk(context, list, index);
    if (list)
        clickButtonAfterList(*frame->context);
}
