// Opening documents and web pages through the shell. Dialogs are given an
// opener when they are made, so tests can give their own and never start a
// browser or help viewer.
#pragma once

#include <windows.h>

// Opens target with the verb "open", no parameters and no working folder,
// shown as showCommand; returns the shell's result (above 32 is success).
using ShellOpener = INT_PTR (*)(HWND owner, const char* target, int showCommand);

// The shell's own opener (ShellExecuteA).
INT_PTR openWithShell(HWND owner, const char* target, int showCommand);
