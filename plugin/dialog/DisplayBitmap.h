// The 24-bit top-down bitmaps that the navigator and the preview area show,
// each selected into a memory DC of its own.
#pragma once

#include <windows.h>

// Fills header for a width x height picture and makes the bitmap and its DC,
// compatible with window. False, with whatever could be made, when either fails.
bool createDisplayBitmap(HWND window, int width, int height, BITMAPINFOHEADER& header, HBITMAP& bitmap, HDC& memoryDC);
