// The installer program: one copy at a time, one dialog.
#pragma once

#include <windows.h>

// Message boxes go through this seam, so tests can answer them.
using MessageBoxCall = int (*)(HWND owner, const char* text, const char* caption, UINT type);
extern MessageBoxCall showMessageBox;

// Runs the installer's dialog with the resources of instance; returns 0. A
// second copy started while one runs returns at once without a window.
int runInstaller(HINSTANCE instance);
