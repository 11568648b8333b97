// The preset list of the filter dialog: user presets from the registry, the
// factory presets the plug-in carries, and the entry that opens the preset
// dialog. The list is a combo box child of the main dialog.
//
// The main dialog makes one while it initialises, calls open() (which also
// loads the start-up preset) and select(selection) when the list reports
// CBN_SELCHANGE.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>

#include "plugin/params/PresetPrompts.h"

struct FrameContext;
struct PlugInContext;
class PresetDialog;

constexpr int presetListSize = 1000;

class PresetList {
public:
    // Called after a preset has been loaded into the context's block, unpacked
    // and pushed to the controls.
    using LoadedCallback = std::function<void(PlugInContext& context)>;

    // The list is the child listId of window, the main dialog, whose record
    // mainFrame lends the preset dialog its module and background tile.
    PresetList(PlugInContext& plugIn, const FrameContext& mainFrame, HWND window, int listId,
               LoadedCallback loaded = nullptr, PresetPrompts prompts = {});
    PresetList(const PresetList&) = delete;
    PresetList& operator=(const PresetList&) = delete;

    // Fills the list and loads the start-up preset.
    void open();

    // Acts on list entry index: loads a user or factory preset or runs the
    // preset dialog. -1 loads the start-up preset.
    void select(int index);

    // User and factory presets listed by the last fill; the save entry does not count.
    int32_t listedCount() const { return listedPresets; }
    // The entry in force, which the preset dialog proposes.
    int32_t current() const { return currentEntry; }
    // The preset dialog while it is open, else null.
    const PresetDialog* shownDialog() const { return openDialog; }

private:
    HWND list() const;
    void fill();
    void addUserPresets(HWND listWindow);
    void loadBlock(const uint8_t* data);
    void showAsCurrent(int index);
    void loadUserPreset(const uint8_t* data, int index);
    void loadFactoryOrAsk(HWND listWindow, int index);
    void clickButtonAfterList() const;

    // the preset dialog and what it asks for (PresetSaving.cpp)
    void runPresetDialog();
    void deleteUserPreset(const char* name);
    void saveUserPreset(const char* typedName);

    PlugInContext& plugIn;
    const FrameContext& mainFrame;
    HWND window;
    int listId;
    LoadedCallback loaded;
    PresetPrompts prompts;
    int32_t currentEntry = 0;
    int32_t listedPresets = 0;
    // user presets in the list: when the listing stopped early, registry values
    // beyond it must not stand in for the entries that follow
    int32_t listedUserPresets = 0;
    const PresetDialog* openDialog = nullptr;
};

// The text of entry index of list when it fits in size bytes; false otherwise.
bool presetListText(HWND list, int index, char* text, int size);

// Bytes of a preset as the context stores them, limited to the preset buffers.
int presetDataSize(const PlugInContext& context);
