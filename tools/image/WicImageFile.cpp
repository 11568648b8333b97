/*
 * Loads the first frame of an image file through WIC as 8-bit gray, 24-bit RGB or, when the source
 * format carries alpha, 32-bit RGBA, and writes RGB or RGBA pixels back as PNG, BMP or TIFF chosen
 * by extension. Each direction makes its own factory with createFactory and turns every failed
 * HRESULT into error text through hresultFailed, stopping at the first failure. Writing hands the
 * encoder blue-green-red formats, so red and blue are swapped in a copy first.
 */
#include "WicImageFile.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "WicSupport.h"

namespace {

std::wstring widen(const std::string& text) {
    std::wstring wide(text.size() + 1, L'\0');
    const int count = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &wide[0], static_cast<int>(wide.size()));
    // Passing -1 converts through the terminator, so count includes it; dropping one unit removes
    // it, and a failed conversion (count 0) leaves an empty string.
    wide.resize(count > 0 ? count - 1 : 0);
    return wide;
}

bool hasTransparency(const WICPixelFormatGUID& format) {
    // Only these straight or premultiplied alpha formats count; any other source format is read as
    // plain RGB.
    const GUID withAlpha[] = {GUID_WICPixelFormat32bppBGRA,  GUID_WICPixelFormat32bppRGBA,
                              GUID_WICPixelFormat32bppPBGRA, GUID_WICPixelFormat32bppPRGBA,
                              GUID_WICPixelFormat64bppRGBA,  GUID_WICPixelFormat64bppBGRA,
                              GUID_WICPixelFormat64bppPRGBA};
    return std::any_of(std::begin(withAlpha), std::end(withAlpha),
                       [&](const GUID& candidate) { return IsEqualGUID(candidate, format); });
}

// Decodes the first frame of path converted to the given pixel format.
bool decode(const std::string& path, bool colour, Image& image, std::string& error) {
    ComRef<IWICImagingFactory> factory;
    if (!createFactory(factory, error))
        return false;
    ComRef<IWICBitmapDecoder> decoder;
    if (hresultFailed(factory->CreateDecoderFromFilename(widen(path).c_str(), nullptr, GENERIC_READ,
                                                         WICDecodeMetadataCacheOnDemand, decoder.out()),
                      "reading " + path, error))
        return false;
    ComRef<IWICBitmapFrameDecode> frame;
    if (hresultFailed(decoder->GetFrame(0, frame.out()), "decoding " + path, error))
        return false;
    WICPixelFormatGUID sourceFormat;
    frame->GetPixelFormat(&sourceFormat);
    // Gray reads never keep alpha, so the channel count below is 1, 4 or 3 in step with the wanted
    // format.
    const bool alpha = colour && hasTransparency(sourceFormat);
    const WICPixelFormatGUID wanted = !colour ? GUID_WICPixelFormat8bppGray
                                      : alpha ? GUID_WICPixelFormat32bppRGBA
                                              : GUID_WICPixelFormat24bppRGB;
    ComRef<IWICFormatConverter> converter;
    if (hresultFailed(factory->CreateFormatConverter(converter.out()), "creating a converter", error) ||
        hresultFailed(converter->Initialize(frame.p, wanted, WICBitmapDitherTypeNone, nullptr, 0.0,
                                            WICBitmapPaletteTypeCustom),
                      "converting " + path, error))
        return false;
    UINT width = 0, height = 0;
    converter->GetSize(&width, &height);
    // Clamps each dimension to INT_MAX so a huge UINT cannot wrap to a negative int.
    const auto side = [](UINT value) { return static_cast<int>(std::min<UINT>(value, INT_MAX)); };
    if (!allocateImage(image, side(width), side(height), !colour ? 1 : alpha ? 4 : 3, error)) {
        // allocateImage takes no path, so the path is added to its message here.
        error = path + ": " + error;
        return false;
    }
    const UINT stride = static_cast<UINT>(image.rowBytes());
    // A null rectangle copies the whole frame, using the allocated image's row size as stride and
    // its buffer size as the limit.
    return !hresultFailed(converter->CopyPixels(nullptr, stride, static_cast<UINT>(image.pixels.size()),
                                                image.pixels.data()),
                          "copying the pixels of " + path, error);
}

// Matching is on the lowercased path, so .BMP and .bmp both give BMP; any other ending, including
// none, is written as PNG.
GUID containerFor(const std::string& path) {
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    auto endsWith = [&](const char* suffix) {
        const size_t length = strlen(suffix);
        return lower.size() >= length && lower.compare(lower.size() - length, length, suffix) == 0;
    };
    if (endsWith(".bmp"))
        return GUID_ContainerFormatBmp;
    if (endsWith(".tif") || endsWith(".tiff"))
        return GUID_ContainerFormatTiff;
    return GUID_ContainerFormatPng;
}

// The encoders take blue-green-red order.
std::vector<uint8_t> swapRedBlue(const Image& image) {
    std::vector<uint8_t> swapped = image.pixels;
    // Works on a copy so the caller's image is untouched; each step swaps bytes 0 and 2 of one
    // pixel, e.g. RGBA 10,20,30,255 becomes 30,20,10,255.
    for (size_t i = 0; i + 2 < swapped.size(); i += image.channels)
        std::swap(swapped[i], swapped[i + 2]);
    return swapped;
}

}  // namespace

bool readColourImage(const std::string& path, Image& image, std::string& error) {
    return decode(path, true, image, error);
}

bool readGrayImage(const std::string& path, Image& image, std::string& error) {
    return decode(path, false, image, error);
}

bool writeImage(const std::string& path, const Image& image, std::string& error) {
    // the stream does not empty an existing file, so it goes first
    DeleteFileA(path.c_str());
    ComRef<IWICImagingFactory> factory;
    if (!createFactory(factory, error))
        return false;
    ComRef<IWICStream> stream;
    ComRef<IWICBitmapEncoder> encoder;
    ComRef<IWICBitmapFrameEncode> frame;
    // The || chain runs each step only after the earlier ones succeeded, leaving the first
    // failure's message in error.
    if (hresultFailed(factory->CreateStream(stream.out()), "creating a stream", error) ||
        hresultFailed(stream->InitializeFromFilename(widen(path).c_str(), GENERIC_WRITE), "opening " + path, error) ||
        hresultFailed(factory->CreateEncoder(containerFor(path), nullptr, encoder.out()), "creating an encoder",
                      error) ||
        hresultFailed(encoder->Initialize(stream.p, WICBitmapEncoderNoCache), "starting " + path, error) ||
        hresultFailed(encoder->CreateNewFrame(frame.out(), nullptr), "adding a frame", error) ||
        hresultFailed(frame->Initialize(nullptr), "starting the frame", error))
        return false;
    // Any channel count other than 4 is written as 24-bit BGR.
    WICPixelFormatGUID format = image.channels == 4 ? GUID_WICPixelFormat32bppBGRA : GUID_WICPixelFormat24bppBGR;
    frame->SetSize(image.width, image.height);
    frame->SetPixelFormat(&format);
    std::vector<uint8_t> pixels = swapRedBlue(image);
    // Rows are packed without padding: a 100-pixel RGBA row is 400 bytes.
    const UINT stride = image.width * image.channels;
    // The frame must be committed before the encoder; the && chain skips both commits once a step
    // fails.
    return !hresultFailed(frame->WritePixels(image.height, stride, static_cast<UINT>(pixels.size()), pixels.data()),
                          "writing the pixels", error) &&
           !hresultFailed(frame->Commit(), "finishing the frame", error) &&
           !hresultFailed(encoder->Commit(), "finishing " + path, error);
}
