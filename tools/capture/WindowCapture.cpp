/*
 * Copies part of a window's client area from its DC into an RGB image and saves that image to a
 * file. captureWindowPixels draws the rectangle into a top-down 32-bit DIB section, then reorders
 * each pixel's bytes into the image. saveWindowPicture captures the whole client area and hands
 * the result to writeImage.
 */
#include "WindowCapture.h"

#include <cstddef>
#include <cstdint>

#include "WicImageFile.h"

bool captureWindowPixels(HWND window, const RECT& rect, Image& image) {
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    std::string error;
    // The image is allocated before any GDI object exists, so a failure here has nothing to
    // release.
    if (!allocateImage(image, width, height, 3, error))
        return false;
    HDC windowDC = GetDC(window);
    if (!windowDC)
        return false;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC memoryDC = CreateCompatibleDC(windowDC);
    HBITMAP bitmap = CreateDIBSection(windowDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // copied is false when either object could not be made; whichever one exists is still released
    // below.
    const bool copied = bitmap && memoryDC;
    if (copied) {
        HGDIOBJ old = SelectObject(memoryDC, bitmap);
        BitBlt(memoryDC, 0, 0, width, height, windowDC, rect.left, rect.top, SRCCOPY);
        // The bitmap is deselected before its bits are read and before DeleteObject.
        SelectObject(memoryDC, old);
        // the section holds blue, green, red and a spare byte
        const uint8_t* source = static_cast<const uint8_t*>(bits);
        // Pixel i sits at byte 4i in the section and at byte 3i in the image: for i = 2, section
        // bytes 8, 9 and 10 hold blue, green and red, and they become image bytes 6, 7 and 8 as
        // red, green and blue.
        for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
            image.pixels[3 * i] = source[4 * i + 2];
            image.pixels[3 * i + 1] = source[4 * i + 1];
            image.pixels[3 * i + 2] = source[4 * i];
        }
    }
    if (bitmap)
        DeleteObject(bitmap);
    if (memoryDC)
        DeleteDC(memoryDC);
    ReleaseDC(window, windowDC);
    return copied;
}

bool saveWindowPicture(HWND window, const std::string& path, std::string& error) {
    RECT client = {};
    GetClientRect(window, &client);
    Image image;
    if (!captureWindowPixels(window, client, image)) {
        error = "cannot capture the window";
        return false;
    }
    return writeImage(path, image, error);
}
