// Message boxes behind a seam, like the shell's opener: dialogs are given one
// when they are made, so tests answer in place of a person.
#pragma once

#include <windows.h>

// As MessageBoxA: the button pressed.
using MessageBoxCall = int (*)(HWND owner, const char* text, const char* caption, UINT type);

// The system's message box (MessageBoxA).
int systemMessageBox(HWND owner, const char* text, const char* caption, UINT type);
