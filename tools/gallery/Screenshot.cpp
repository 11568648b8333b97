/*
 * Saves a window's client area as an uncompressed 24-bit BMP. It copies the on-screen pixels into
 * a compatible bitmap, then uses GetDIBits to convert them into bottom-up rows padded to four
 * bytes. It writes the file header, the info header and the rows, in that order.
 */
#include "Screenshot.h"

#include <cstdio>
#include <vector>

bool saveWindowPicture(HWND window, const char* path) {
    RECT client = {};
    GetClientRect(window, &client);
    // The client rectangle starts at (0, 0), so its right and bottom are the width and the height.
    const int width = client.right, height = client.bottom;
    if (width <= 0 || height <= 0)
        return false;

    HDC windowDC = GetDC(window);
    HDC memoryDC = CreateCompatibleDC(windowDC);
    HBITMAP shot = CreateCompatibleBitmap(windowDC, width, height);
    HGDIOBJ previous = SelectObject(memoryDC, shot);
    BitBlt(memoryDC, 0, 0, width, height, windowDC, 0, 0, SRCCOPY);
    SelectObject(memoryDC, previous);

    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;  // bottom-up, as BMP files store rows
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    // Each row is padded to a multiple of four bytes: a 5-pixel row needs 15 bytes and takes 16.
    const int rowBytes = (width * 3 + 3) & ~3;
    std::vector<unsigned char> pixels(static_cast<size_t>(rowBytes) * height);
    // GetDIBits is called after the bitmap has been deselected above; it returns the number of
    // rows copied, so any count below height fails the save.
    const int rows = GetDIBits(memoryDC, shot, 0, height, pixels.data(), reinterpret_cast<BITMAPINFO*>(&info),
                               DIB_RGB_COLORS);
    DeleteObject(shot);
    DeleteDC(memoryDC);
    ReleaseDC(window, windowDC);
    if (rows != height)
        return false;

    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;  // "BM"
    // The pixel rows follow the two headers directly, because a 24-bit image has no colour table.
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
    FILE* out = std::fopen(path, "wb");
    if (!out)
        return false;
    const bool written = std::fwrite(&file, sizeof file, 1, out) == 1 && std::fwrite(&info, sizeof info, 1, out) == 1 &&
                         std::fwrite(pixels.data(), pixels.size(), 1, out) == 1;
    // The file is closed even after a failed write, and a failed close also fails the save.
    return std::fclose(out) == 0 && written;
}
