// The shell's folder browser, behind a seam: tests answer it themselves.
#pragma once

#include <windows.h>
#include <shlobj.h>

// Shows the browser for request and puts the chosen folder's path into path
// (folderPathLength bytes); false when the user cancels.
using FolderBrowser = bool (*)(BROWSEINFOA& request, char* path);

// The browser in use; the default is the shell's.
extern FolderBrowser folderBrowser;
