// What the installer asks of the system through a seam: the folder browser,
// message boxes and opening its web page. The defaults call the shell and
// MessageBoxA; tests give the installer answers of their own when they make it.
#pragma once

#include <windows.h>

#include "installer/FolderBrowser.h"
#include "skin/ShellOpen.h"

using MessageBoxCall = int (*)(HWND owner, const char* text, const char* caption, UINT type);

int systemMessageBox(HWND owner, const char* text, const char* caption, UINT type);

struct InstallerServices {
    FolderBrowser browseForFolder = shellFolderBrowser;
    MessageBoxCall showMessageBox = systemMessageBox;
    ShellOpener openWithShell = ::openWithShell;
};
