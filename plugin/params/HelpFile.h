// The help file the plug-in carries (see skin/CarriedResource.h): written to
// disk on request and opened through the shell.
#pragma once

#include <windows.h>

#include "skin/ShellOpen.h"

constexpr int helpPathLength = 400;

// The folder of the module file of instance into path (helpPathLength
// characters); false with an empty path when it does not exist.
bool moduleFolder(HINSTANCE instance, char* path, bool withSeparator);

// The maker's folder under the common application data folder, created when
// missing (its last level only); false with an empty path when that fails.
bool commonDataFolder(char* path, bool withSeparator);

// Writes out the carried files, each next to the plug-in or else in the
// maker's common data folder (a copy already there is kept only when its bytes
// equal the resource's), and asks the shell to open the help file, the copy
// in the common data folder first, with open.
void openHelpFile(HINSTANCE instance, HWND owner, ShellOpener open);
