// What a window shows, copied from its DC by BitBlt: what is on screen, not
// what a repaint would give (Wine's PrintWindow copies only a dialog's background).
#pragma once

#include <windows.h>

#include <string>

#include "Image.h"

// Copies `rect` of the window's client area into `image` as RGB rows, top
// row first. False when it cannot.
bool captureWindowPixels(HWND window, const RECT& rect, Image& image);

// Saves the window's client area as a PNG, BMP or TIFF file, told by the
// extension (PNG for any other); says why when it cannot.
bool saveWindowPicture(HWND window, const std::string& path, std::string& error);
