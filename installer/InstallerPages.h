// What the choice page's buttons do: Install, and the component check box
// that shows and hides it.
#pragma once

#include <windows.h>

struct InstallerState;

// Writes the carried files into the selected folder and turns to the
// completion page; does nothing while no component is checked or when the
// selected entry is no usable folder.
void install(InstallerState& installer, HWND dialog);

// Shows Install while a component is checked, hides it otherwise.
void onComponentChanged(InstallerState& installer, HWND dialog);

// The line above the folder list: where to install, or, while no component is
// checked, that one must be checked for Install to come back.
RECT promptRect(const InstallerState& installer);
const char* promptText(const InstallerState& installer);
