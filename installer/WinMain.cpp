// The installer takes no command line.
#include <windows.h>

#include "installer/InstallerMain.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    return runInstaller(instance);
}
