// Where the plug-in lives, recorded for the installer: it offers that folder
// first the next time it runs.
#pragma once

#include <windows.h>

// Writes the folder of the module file of instance, ending in its backslash,
// as "PluginsDir" under the maker's key of both hives.
void recordPlugInFolder(HINSTANCE instance);
