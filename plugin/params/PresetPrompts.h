// The questions the presets put to the user, behind a seam: tests answer them
// in place of a person, so no message box or file dialog waits on a run.
#pragma once

#include <windows.h>

#include <commdlg.h>

struct PresetPrompts {
    // As MessageBoxA: the button pressed.
    int (*messageBox)(HWND owner, const char* text, const char* caption, UINT style);
    // As GetSaveFileNameA: nonzero when the user chose a file.
    BOOL (*chooseSaveFile)(OPENFILENAMEA* request);
};

// The prompts in use; the defaults show the system's message box and dialog.
extern PresetPrompts presetPrompts;
