// The preset dialog "SAVE": an editable name box and four picture buttons.
// It changes nothing itself, apart from an export: it reports the typed name
// and the chosen action back to whoever showed it.
#pragma once

#include <windows.h>

#include <cstdint>

#include "skin/SkinFrame.h"

struct PresetPrompts;

// 23 characters proposed (a list text with its prefix), 22 typed, and the zero.
constexpr int presetNameSize = 24;
constexpr int typedNameSize = 23;
constexpr int presetNameBox = 2000;
constexpr int exportKeyPathSize = 400;

// The buttons' command ids, which are also their bitmap ids.
enum PresetCommand {
    presetCancelCommand = 203,
    presetDeleteCommand = 204,
    presetSaveCommand = 205,
    presetExportCommand = 237,
};

// One showing of the dialog. It lists and exports the presets stored under
// keyPath in HKEY_CURRENT_USER, blocks of at most blockSize bytes; the main
// dialog's record lends it its module and background tile.
class PresetDialog {
public:
    PresetDialog(const FrameContext& mainContext, const PresetPrompts& prompts, const char* keyPath,
                 int32_t blockSize);
    PresetDialog(const PresetDialog&) = delete;
    PresetDialog& operator=(const PresetDialog&) = delete;

    // Runs the dialog modally over owner with a frame of its own around it and
    // proposedName in the box; returns what the dialog box call returned (0
    // once the dialog has run).
    INT_PTR show(HWND owner, const char* proposedName);

    // After show: the name typed, empty when nothing is to be done.
    const char* enteredName() const { return typedName; }
    bool deleteRequested() const { return deleting; }
    // The dialog's own record: its window and buttons.
    const FrameContext& frameContext() const { return context; }

private:
    static INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR handle(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void initialise(HWND dialog);
    void fillNameBox(HWND box);
    void createButtons(HWND dialog);
    void paint(HWND dialog);
    INT_PTR finishCommand(HWND dialog, WPARAM command);

    const FrameContext& mainContext;
    const PresetPrompts& prompts;
    char keyPath[exportKeyPathSize] = "";
    int32_t blockSize = 0;
    // in: the name proposed; out: the name typed, or empty when nothing is to be done
    char typedName[presetNameSize] = "";
    bool deleting = false;
    FrameContext context;
    SkinFrame* frame = nullptr;
};
