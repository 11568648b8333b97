/*
 * Makes a top-down bitmap and a memory DC compatible with the window's DC, and selects the bitmap
 * into that DC only when both were made.
 */
#include "DisplayBitmap.h"

#include "skin/SkinBitmap.h"

bool createDisplayBitmap(HWND window, int width, int height, BITMAPINFOHEADER& header, HBITMAP& bitmap, HDC& memoryDC) {
    HDC dc = GetDC(window);
    bitmap = createTopDownBitmap(dc, width, height, header);
    memoryDC = CreateCompatibleDC(dc);
    const bool made = bitmap && memoryDC;
    if (made)
        SelectObject(memoryDC, bitmap);
    ReleaseDC(window, dc);
    return made;
}
