// Windows-side module state of the plug-in.
#pragma once

#include <windows.h>

// The plug-in's own module, for its resources; set when the DLL is attached.
extern HINSTANCE hostInstance;
