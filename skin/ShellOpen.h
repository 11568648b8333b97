// Opening documents and web pages through the shell, behind a seam: tests put
// their own opener in place and never start a browser or help viewer.
#pragma once

#include <windows.h>

// Opens target with the verb "open", no parameters and no working folder,
// shown as showCommand; returns the shell's result (above 32 is success).
using ShellOpener = INT_PTR (*)(HWND owner, const char* target, int showCommand);

// The opener in use; the default calls ShellExecuteA.
extern ShellOpener shellOpener;

INT_PTR openWithShell(HWND owner, const char* target, int showCommand);
