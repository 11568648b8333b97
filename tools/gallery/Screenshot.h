// Saves what a window shows as a 24-bit BMP file.
#pragma once

#include <windows.h>

// Copies the window's client area from its DC (BitBlt: what is on screen, not
// what a repaint would give) and writes it to path. False when it cannot.
bool saveWindowPicture(HWND window, const char* path);
