// The preset dialog "SAVE": an editable name box and four picture buttons.
// It changes nothing itself, apart from an export: it reports the typed name
// and the chosen action back to whoever showed it.
#pragma once

#include <windows.h>

#include <cstdint>

#include "skin/SkinDialog.h"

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

// One showing of the dialog, with a frame of its own. It lists and exports
// the presets stored under keyPath in HKEY_CURRENT_USER, blocks of at most
// blockSize bytes; the main dialog's record lends it its module and
// background tile.
class PresetDialog : public SkinDialog {
public:
    PresetDialog(const FrameContext& mainContext, const PresetPrompts& prompts, const char* keyPath, int32_t blockSize);

    // Runs the dialog modally over owner with proposedName in the box; returns
    // what the dialog box call returned (0 once the dialog has run).
    INT_PTR show(HWND owner, const char* proposedName);

    // After show: the name typed, empty when nothing is to be done.
    const char* enteredName() const { return typedName; }
    bool deleteRequested() const { return deleting; }

protected:
    void initialise(HWND dialog) override;
    void onSkinCommand(HWND dialog, WPARAM command) override;
    INT_PTR onCommand(HWND dialog, WPARAM wParam) override;
    void paintOver(HDC dc) override;

private:
    void fillNameBox(HWND box);
    void createButtons(HWND dialog);

    const FrameContext& mainContext;
    const PresetPrompts& prompts;
    char keyPath[exportKeyPathSize] = "";
    int32_t blockSize = 0;
    // in: the name proposed; out: the name typed, or empty when nothing is to be done
    char typedName[presetNameSize] = "";
    bool deleting = false;
};
