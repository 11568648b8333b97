// The installer program: one copy at a time, one dialog.
#pragma once

#include <windows.h>

#include "installer/InstallerServices.h"

// Runs the installer's dialog with the resources of instance; returns 0. A
// second copy started while one runs returns at once without a window.
int runInstaller(HINSTANCE instance, const InstallerServices& services = InstallerServices{});
