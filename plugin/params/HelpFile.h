// The help file the plug-in carries (resources of type 3000): written to disk
// on request and opened through the shell.
#pragma once

#include <windows.h>

constexpr int carriedFileType = 3000;
constexpr int helpPathLength = 400;

// The folder of the module file of instance into path (helpPathLength
// characters); false with an empty path when it does not exist.
bool moduleFolder(HINSTANCE instance, char* path, bool withSeparator);

// The maker's folder under the common application data folder, created when
// missing (its last level only); false with an empty path when that fails.
bool commonDataFolder(char* path, bool withSeparator);

// Resource enumeration callback: writes one carried resource to a file, next
// to the plug-in or else in the maker's common data folder. A copy already
// there is kept only when its bytes equal the resource's.
BOOL CALLBACK writeCarriedFile(HMODULE instance, LPCSTR type, LPSTR name, LONG_PTR);

// Writes out the carried files and asks the shell to open the help file, the
// copy in the common data folder first.
void openHelpFile(HINSTANCE instance, HWND owner);
