// The drawing primitives every skinned dialog is made of. They work on any DC:
// normally the frame's back buffer, whose finished rectangles are then copied
// to the window with blitRect.
#pragma once

#include <windows.h>

#include "skin/SkinBitmap.h"

// Fills rect of dc with the bitmap repeated on a grid anchored at the DC's
// origin, so filling any part restores what a fill of the whole area put there.
void tileBitmap(const SkinBitmap* bitmap, HDC dc, const RECT& rect);

// Draws the whole bitmap with its top-left pixel at (x + dx, y + dy), leaving
// out pure white. Columns go from the middle outwards, so on the window the
// picture spreads from its centre.
void drawTransparent(const SkinBitmap* bitmap, HDC dc, int x, int y, int dx, int dy);

// Copies columns firstColumn .. endColumn - 1 (all rows) so that column
// firstColumn lands at (x, y); white is copied like any other colour.
void copyStripFrame(const SkinBitmap* bitmap, HDC dc, int firstColumn, int x, int endColumn, int y);

// A zero-terminated text with its top-left corner at (x, y), in the DC's
// current font, text colour and background mode.
void drawText(HDC dc, int x, int y, const char* text);

// Copies rect of source to the same place of destination.
void blitRect(HDC destination, HDC source, const RECT& rect);

// A three-pixel shaded groove from (x0, y0) towards (x1, y1), end point excluded,
// drawn only in the direction of increasing x (or y).
void drawGrooveLine(HDC dc, int x0, int y0, int x1, int y1);

// A two-pixel light and black line, stepped like drawGrooveLine.
void drawEdgeLine(HDC dc, int x0, int y0, int x1, int y1, bool darkFirst);

// Black outside, light inside, around the content [left, right) x [top, bottom).
void drawOutlineFrame(HDC dc, int left, int top, int right, int bottom);

// A rectangle from position and size, each taken as a signed 16-bit number.
RECT rectFromSize(int x, int y, int width, int height);

// The colours of the shaded lines.
constexpr COLORREF grooveLight = RGB(255, 244, 227);
constexpr COLORREF grooveMiddle = RGB(179, 171, 160);
constexpr COLORREF grooveDark = RGB(82, 6, 6);
constexpr COLORREF edgeBlack = RGB(0, 0, 0);
