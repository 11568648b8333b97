#include "PresetList.h"

#include <cstring>

#include "plugin/host/FilterJob.h"
#include "plugin/host/PlugInContext.h"
#include "plugin/params/FactoryPresets.h"
#include "plugin/params/RegistryAccess.h"
#include "plugin/settings/ParameterBlock.h"
#include "plugin/settings/PresetNames.h"
#include "skin/DisplayName.h"
#include "skin/SkinFrame.h"

namespace {

constexpr const char* saveEntryText = "SAVE USER PRESET";

void addEntry(HWND list, const char* text) {
    SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

// The factory presets as the module's resources are enumerated into the list.
struct FactoryListing {
    HWND list;
    int32_t added;
};

BOOL CALLBACK addFactoryPreset(HMODULE, LPCSTR, LPSTR name, LONG_PTR listing) {
    // a preset is found again by its name: numbered ones and overlong names cannot be
    if (IS_INTRESOURCE(name) || std::strlen(name) >= static_cast<size_t>(presetBufferSize))
        return TRUE;
    char text[presetBufferSize];
    std::strcpy(text, name);
    auto* factory = reinterpret_cast<FactoryListing*>(listing);
    addEntry(factory->list, displayNameFromResourceName(text));
    ++factory->added;
    return TRUE;
}

}  // namespace

PresetList::PresetList(PlugInContext& context, const FrameContext& frame, HWND dialog, int childId,
                       LoadedCallback whenLoaded, PresetPrompts questions)
    : plugIn(context),
      mainFrame(frame),
      window(dialog),
      listId(childId),
      loaded(std::move(whenLoaded)),
      prompts(std::move(questions)) {}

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

HWND PresetList::list() const {
    return window ? GetDlgItem(window, listId) : nullptr;
}

// The dialog keeps a hidden button after the list; clicking it takes the focus off the list.
void PresetList::clickButtonAfterList() const {
    if (HWND button = GetDlgItem(window, listId + 1))
        SendMessageA(button, BM_CLICK, 0, 0);
}

void PresetList::addUserPresets(HWND listWindow) {
    for (int n = 1; n <= presetListSize; ++n) {
        char name[prefixBufferSize] = {};
        uint8_t data[presetBufferSize] = {};
        if (accessRegistryValue(HKEY_CURRENT_USER, plugIn.registryKey, name, data, n, presetDataSize(plugIn)) !=
            ERROR_SUCCESS)
            return;
        prefixName(name, sizeof name, isValidBlock(plugIn, data) ? validPresetPrefix : invalidPresetPrefix);
        addEntry(listWindow, name);
        ++listedPresets;
        ++listedUserPresets;
    }
}

void PresetList::fill() {
    listedPresets = 0;
    listedUserPresets = 0;
    HWND listWindow = list();
    SendMessageA(listWindow, CB_RESETCONTENT, 0, 0);
    addUserPresets(listWindow);
    FactoryListing factory = {listWindow, 0};
    EnumResourceNamesA(mainFrame.instance, MAKEINTRESOURCEA(factoryPresetType), addFactoryPreset,
                       reinterpret_cast<LONG_PTR>(&factory));
    listedPresets += factory.added;
    addEntry(listWindow, saveEntryText);

    SendMessageA(listWindow, CB_SETCURSEL, 0, 0);
    clickButtonAfterList();
}

void PresetList::open() {
    fill();
    select(-1);
}

// Puts data in force: the block, the unpacked values and the controls.
void PresetList::loadBlock(const uint8_t* data) {
    std::memcpy(plugIn.block, data, static_cast<size_t>(presetDataSize(plugIn)));
    if (plugIn.job) {
        plugIn.job->syncParameters(false);
        plugIn.job->pushParametersToControls();
    }
    if (loaded)
        loaded(plugIn);
}

void PresetList::showAsCurrent(int index) {
    if (HWND listWindow = list()) {
        SendMessageA(listWindow, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        currentEntry = index;
    }
}

void PresetList::loadUserPreset(const uint8_t* data, int index) {
    if (isValidBlock(plugIn, data))
        loadBlock(data);
    else
        prompts.messageBox(window, "Not Valid Preset         ", "Error", MB_OK | MB_ICONERROR);
    showAsCurrent(index);
}

// An entry beyond the user presets: a factory preset, or else the way to the preset dialog.
void PresetList::loadFactoryOrAsk(HWND listWindow, int index) {
    if (SendMessageA(listWindow, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0) == CB_ERR)
        return;
    // a text too long for any resource name stays empty and so names none
    char name[prefixBufferSize];
    presetListText(listWindow, index, name, sizeof name);
    resourceNameFromDisplayName(name);
    HMODULE module = mainFrame.instance;
    if (name[0] == '\0' || !FindResourceA(module, name, MAKEINTRESOURCEA(factoryPresetType))) {
        runPresetDialog();
        return;
    }
    SendMessageA(listWindow, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    uint8_t data[presetBufferSize] = {};
    // a factory block that fails its checksum is passed over without a word
    if (!loadFactoryPreset(module, name, plugIn, data))
        return;
    loadBlock(data);
    showAsCurrent(index);
}

void PresetList::select(int index) {
    // the start-up preset is counted back from the end of the presets
    if (index == -1)
        index = listedPresets - plugIn.defaultPresetOffset;
    if (index < 0)
        return;

    char name[presetBufferSize] = {};
    uint8_t data[presetBufferSize] = {};
    HWND listWindow = list();
    const bool userEntry = !listWindow || index < listedUserPresets;
    if (userEntry && accessRegistryValue(HKEY_CURRENT_USER, plugIn.registryKey, name, data, index + 1,
                                         presetDataSize(plugIn)) == ERROR_SUCCESS)
        loadUserPreset(data, index);
    else if (listWindow)
        loadFactoryOrAsk(listWindow, index);
    if (listWindow)
        clickButtonAfterList();
}
