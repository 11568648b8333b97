// The shell's folder browser, the installer's default way to ask for a folder.
#pragma once

#include <windows.h>
#include <shlobj.h>

// Shows the browser for request and puts the chosen folder's path into path
// (folderPathLength bytes); false when the user cancels.
using FolderBrowser = bool (*)(BROWSEINFOA& request, char* path);

bool shellFolderBrowser(BROWSEINFOA& request, char* path);
