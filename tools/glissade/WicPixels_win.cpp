/*
 * Chooses the WIC pixel formats the Windows build converts to on reading and writes on saving, and
 * the container for an output path's extension.
 */
#include "WicPixels_win.h"

#include <algorithm>
#include <initializer_list>

#include "FileFormat.h"

namespace {

bool isOneOf(const GUID& format, std::initializer_list<GUID> formats) {
    return std::any_of(formats.begin(), formats.end(), [&](const GUID& each) { return IsEqualGUID(each, format); });
}

}  // namespace

PixelLayout readingLayout(const WICPixelFormatGUID& source, bool paletteHasAlpha) {
    // Gray of 1 to 8 bits is widened to 8-bit gray; 16-bit gray stays as it is.
    if (isOneOf(source, {GUID_WICPixelFormatBlackWhite, GUID_WICPixelFormat2bppGray, GUID_WICPixelFormat4bppGray,
                         GUID_WICPixelFormat8bppGray}))
        return {1, 1, GUID_WICPixelFormat8bppGray};
    if (IsEqualGUID(source, GUID_WICPixelFormat16bppGray))
        return {1, 2, GUID_WICPixelFormat16bppGray};
    // BGR orders are read as RGB of the same depth.
    if (isOneOf(source, {GUID_WICPixelFormat48bppRGB, GUID_WICPixelFormat48bppBGR}))
        return {3, 2, GUID_WICPixelFormat48bppRGB};
    if (isOneOf(source, {GUID_WICPixelFormat64bppRGBA, GUID_WICPixelFormat64bppBGRA}))
        return {4, 2, GUID_WICPixelFormat64bppRGBA};
    // Checked before the indexed formats, so a palette with alpha gives four channels;
    // premultiplied sources come out as 32bppRGBA too.
    if (paletteHasAlpha || isOneOf(source, {GUID_WICPixelFormat32bppBGRA, GUID_WICPixelFormat32bppRGBA,
                                            GUID_WICPixelFormat32bppPBGRA, GUID_WICPixelFormat32bppPRGBA}))
        return {4, 1, GUID_WICPixelFormat32bppRGBA};
    // Palettes without alpha are still read through 32bppRGBA, but as three channels with the last
    // field set.
    if (isOneOf(source, {GUID_WICPixelFormat1bppIndexed, GUID_WICPixelFormat2bppIndexed, GUID_WICPixelFormat4bppIndexed,
                         GUID_WICPixelFormat8bppIndexed}))
        return {3, 1, GUID_WICPixelFormat32bppRGBA, true};
    // Any other format is converted to 8-bit RGB.
    return {3, 1, GUID_WICPixelFormat24bppRGB};
}

bool containerOfName(const std::string& path, GUID& container) {
    const std::string extension = lowerExtension(path);
    // Extensions other than these four kinds leave `container` untouched and return false.
    if (extension == "png")
        container = GUID_ContainerFormatPng;
    else if (extension == "jpg" || extension == "jpeg")
        container = GUID_ContainerFormatJpeg;
    else if (extension == "tif" || extension == "tiff")
        container = GUID_ContainerFormatTiff;
    else if (extension == "bmp")
        container = GUID_ContainerFormatBmp;
    else
        return false;
    return true;
}

WICPixelFormatGUID writingFormat(int channels, int sampleBytes) {
    if (channels == 1)
        return sampleBytes == 2 ? GUID_WICPixelFormat16bppGray : GUID_WICPixelFormat8bppGray;
    if (sampleBytes == 2)
        return channels == 4 ? GUID_WICPixelFormat64bppRGBA : GUID_WICPixelFormat48bppRGB;
    // 8-bit colour is written in BGR order, while 16-bit colour uses RGB.
    return channels == 4 ? GUID_WICPixelFormat32bppBGRA : GUID_WICPixelFormat24bppBGR;
}
