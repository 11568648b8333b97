// How the Windows build hands pixels to the engine and back: the WIC pixel
// format that holds a file's image as the engine wants it (gray, RGB or RGBA,
// 8 or 16 bits, red first), and the formats each container's encoder is given.
#pragma once

#include <windows.h>
#include <wincodec.h>

#include <string>

struct PixelLayout {
    int channels = 3;
    int sampleBytes = 1;
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppRGB;
    // RGB read as RGBA (`format`) and its fourth samples left out: Wine's
    // converter turns palette images into RGBA only
    bool dropAlpha = false;
};

// The layout a decoded frame of `source` is read in; `paletteHasAlpha` for an
// indexed frame whose palette holds transparency.
PixelLayout readingLayout(const WICPixelFormatGUID& source, bool paletteHasAlpha);

// The container for an output name (.png, .jpg/.jpeg, .tif/.tiff, .bmp); false when there is none.
bool containerOfName(const std::string& path, GUID& container);

// The format the encoder is given rows in for an image of `channels` and
// `sampleBytes`: red first at 16 bits, blue first at 8 (as the encoders take
// 8-bit colour).
WICPixelFormatGUID writingFormat(int channels, int sampleBytes);
