#include "DisplayBitmap.h"

bool createDisplayBitmap(HWND window, int width, int height, BITMAPINFOHEADER& header, HBITMAP& bitmap,
                         HDC& memoryDC) {
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = -height;  // rows top-down
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    HDC dc = GetDC(window);
    bitmap = CreateDIBitmap(dc, &header, 0, nullptr, nullptr, DIB_RGB_COLORS);
    memoryDC = CreateCompatibleDC(dc);
    const bool made = bitmap && memoryDC;
    if (made)
        SelectObject(memoryDC, bitmap);
    ReleaseDC(window, dc);
    return made;
}
