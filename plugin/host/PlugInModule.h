// Windows-side module state of the plug-in.
#pragma once

#include <windows.h>

// The plug-in's own module (the .8bf file), for its resources and its folder;
// set when the DLL is attached.
extern HINSTANCE plugInModule;
