// What the installer asks of the system through a seam: the folder browser,
// message boxes and opening its web page. The defaults call the shell and
// MessageBoxA; tests give the installer answers of their own when they make it.
#pragma once

#include <windows.h>

#include "installer/FolderBrowser.h"
#include "skin/MessageBox.h"
#include "skin/ShellOpen.h"

struct InstallerServices {
    FolderBrowser browseForFolder = shellFolderBrowser;
    MessageBoxCall showMessageBox = systemMessageBox;
    ShellOpener openWithShell = ::openWithShell;
};
