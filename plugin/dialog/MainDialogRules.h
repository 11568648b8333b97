// The arithmetic of the filter dialog that needs no window: the thumbnail's
// colours, the screen-size warning and the dialog's placement.
#pragma once

#include <windows.h>

#include <cstdint>

// The thumbnail colour of one image pixel: outside the selection (mask) the
// image fades to the dialog's backdrop, transparent parts show a checkerboard
// of 4 x 4 squares. alpha is 255 for an image without transparency.
void thumbnailColour(const uint8_t rgb[3], int alpha, int mask, int row, int column, uint8_t out[3]);

// The warning for screens smaller than 1000 x 740 pixels; false when none is due.
bool screenWarning(int screenWidth, int screenHeight, char* text, int size);

// Top-left corner of a window of the given size in a monitor's work area:
// centred along each side where it fits, else flush with the work area's
// top or left edge, so that the caption and the top-left part stay on screen.
void windowOrigin(const RECT& workArea, int windowWidth, int windowHeight, int& x, int& y);
