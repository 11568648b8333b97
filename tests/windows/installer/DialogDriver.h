// Drives the installer's dialog from inside the test process as a user would:
// steps run one per timer tick in the dialog's own message loop.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "installer/InstallerDialog.h"

// A step sees the dialog's window and the state the installer keeps in it.
using DialogStep = std::function<void(HWND dialog, InstallerState& installer)>;

// Runs the installer with the test program's resources (the same as the
// installer's), the services and the steps; the last step must end the
// dialog. A dialog that is still open after 30 s is ended, and the test fails.
int runInstallerWith(const std::vector<DialogStep>& steps, const InstallerServices& services);

// A left click at a client point, with the move before it.
void click(HWND dialog, int x, int y);

// Picks list entry index as the combo box reports a user's choice.
void pickFolder(HWND dialog, int index);

std::string listEntry(HWND dialog, int index);
int listCount(HWND dialog);
int listSelection(HWND dialog);

// The client area as 24-bit pixels, top row first; written as a BMP file
// when GLISSADE_SCREENSHOTS names a folder.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> bgr;  // rows of width * 3 bytes
    COLORREF pixel(int x, int y) const;
};
Screenshot takeScreenshot(HWND dialog, const char* name);
