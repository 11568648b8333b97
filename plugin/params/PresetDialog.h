// The preset dialog "SAVE": an editable name box and four picture buttons.
// It changes nothing itself, apart from an export: it reports the typed name
// and the chosen action back through presetDialog.
#pragma once

#include <windows.h>

#include <cstdint>

#include "skin/SkinFrame.h"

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

struct PresetDialogState {
    // in: the name proposed; out: the name typed, or empty when nothing is to be done
    char enteredName[presetNameSize] = "";
    bool deleteRequested = false;
    FrameContext frameContext;
    SkinFrame* frame = nullptr;
    // the main dialog's record: it lends its background tile and its plug-in context
    FrameContext* mainContext = nullptr;
    char exportKeyPath[exportKeyPathSize] = "";
    int32_t exportBlockSize = 0;
};

extern PresetDialogState presetDialog;

INT_PTR CALLBACK presetDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Runs the dialog modally over owner with a frame of its own around it, and
// returns what the dialog box call returned (0 once the dialog has run).
INT_PTR showPresetDialog(FrameContext* mainContext, HWND owner);
