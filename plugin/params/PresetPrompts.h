// The questions the presets put to the user, behind a seam: tests answer them
// in place of a person, so no message box or file dialog waits on a run.
#pragma once

#include <windows.h>

#include <commdlg.h>

#include <functional>

#include "skin/MessageBox.h"

BOOL systemSaveFile(OPENFILENAMEA* request);

// Made without arguments, the prompts show the system's message box and dialog.
struct PresetPrompts {
    // As MessageBoxA: the button pressed.
    std::function<int(HWND owner, const char* text, const char* caption, UINT style)> messageBox = systemMessageBox;
    // As GetSaveFileNameA: nonzero when the user chose a file.
    std::function<BOOL(OPENFILENAMEA* request)> chooseSaveFile = systemSaveFile;
};
