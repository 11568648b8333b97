/*
 * Tells whether the WIC encoder for a container keeps a 16-bit format's samples in the order given
 * or swaps each sample's two bytes. It does this by encoding one probe pixel into a memory stream
 * and reading it back through the system's decoder. encodeProbe fills the stream and decodeProbe
 * rewinds it before decoding, so they must run in that order on the same stream. The bytes read
 * back are compared with the probe and with its swapped form. swapSampleBytes exchanges the two
 * bytes of each sample.
 */
#include "SampleOrder_win.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// one pixel of up to four samples whose two bytes all differ
constexpr uint8_t probePixel[] = {0x01, 0x82, 0x13, 0x94, 0x25, 0xA6, 0x37, 0xB8};
// The probe as it reads back when every sample's two bytes have been exchanged.
constexpr uint8_t probePixelSwapped[] = {0x82, 0x01, 0x94, 0x13, 0xA6, 0x25, 0xB8, 0x37};

// Encodes a 1×1 frame of the first `bytes` probe bytes; it stops at the first step that fails,
// with `error` naming that step.
bool encodeProbe(IWICImagingFactory* factory, const GUID& container, const WICPixelFormatGUID& format, IStream* memory,
                 UINT bytes, std::string& error) {
    ComRef<IWICBitmapEncoder> encoder;
    ComRef<IWICBitmapFrameEncode> frame;
    WICPixelFormatGUID given = format;
    std::vector<uint8_t> pixel(probePixel, probePixel + bytes);
    // SetPixelFormat may replace the format with one the encoder prefers; the IsEqualGUID check
    // then fails the probe without a message, since a converted pixel would tell nothing of the
    // sample order.
    return !hresultFailed(factory->CreateEncoder(container, nullptr, encoder.out()), "finding an encoder", error) &&
           !hresultFailed(encoder->Initialize(memory, WICBitmapEncoderNoCache), "starting the encoder", error) &&
           !hresultFailed(encoder->CreateNewFrame(frame.out(), nullptr), "adding a frame", error) &&
           !hresultFailed(frame->Initialize(nullptr), "starting the frame", error) &&
           !hresultFailed(frame->SetSize(1, 1), "setting the size", error) &&
           !hresultFailed(frame->SetPixelFormat(&given), "setting the pixel format", error) &&
           IsEqualGUID(given, format) &&
           !hresultFailed(frame->WritePixels(1, bytes, bytes, pixel.data()), "encoding", error) &&
           !hresultFailed(frame->Commit(), "finishing the frame", error) &&
           !hresultFailed(encoder->Commit(), "finishing the file", error);
}

// Rewinding first is needed because encoding left the stream at its end. The frame must come back
// in the very format written, and CopyPixels with no rectangle copies the whole single pixel.
bool decodeProbe(IWICImagingFactory* factory, IStream* memory, const WICPixelFormatGUID& format, UINT bytes,
                 uint8_t* pixel, std::string& error) {
    ComRef<IWICBitmapDecoder> decoder;
    ComRef<IWICBitmapFrameDecode> frame;
    WICPixelFormatGUID decoded{};
    const LARGE_INTEGER start{};
    return !hresultFailed(memory->Seek(start, STREAM_SEEK_SET, nullptr), "rewinding", error) &&
           !hresultFailed(factory->CreateDecoderFromStream(memory, nullptr, WICDecodeMetadataCacheOnDemand,
                                                           decoder.out()),
                          "decoding", error) &&
           !hresultFailed(decoder->GetFrame(0, frame.out()), "decoding", error) &&
           !hresultFailed(frame->GetPixelFormat(&decoded), "decoding", error) && IsEqualGUID(decoded, format) &&
           !hresultFailed(frame->CopyPixels(nullptr, bytes, bytes, pixel), "decoding", error);
}

}  // namespace

// A trailing odd byte is left as it is.
void swapSampleBytes(uint8_t* samples, size_t bytes) {
    for (size_t i = 0; i + 1 < bytes; i += 2) {
        const uint8_t first = samples[i];
        samples[i] = samples[i + 1];
        samples[i + 1] = first;
    }
}

bool encoderSampleOrder(IWICImagingFactory* factory, const GUID& container, const WICPixelFormatGUID& format,
                        SampleOrder& order, std::string& error) {
    // One pixel's bytes: 8 for 64bppRGBA, 6 for 48bppRGB, and 2 for any other format, taken as
    // 16-bit gray.
    const UINT bytes = IsEqualGUID(format, GUID_WICPixelFormat64bppRGBA)  ? 8
                       : IsEqualGUID(format, GUID_WICPixelFormat48bppRGB) ? 6
                                                                          : 2;
    ComRef<IStream> memory;
    uint8_t pixel[sizeof probePixel] = {};
    // TRUE lets the stream free its memory when it is released.
    if (hresultFailed(CreateStreamOnHGlobal(nullptr, TRUE, memory.out()), "making room", error) ||
        !encodeProbe(factory, container, format, memory.p, bytes, error) ||
        !decodeProbe(factory, memory.p, format, bytes, pixel, error)) {
        // A failed GUID check leaves `error` empty, so then only the general reason is given.
        error = "cannot write 16 bits a channel: trying the encoder failed" + (error.empty() ? "" : ": " + error);
        return false;
    }
    if (std::memcmp(pixel, probePixel, bytes) == 0) {
        order = SampleOrder::asGiven;
        return true;
    }
    if (std::memcmp(pixel, probePixelSwapped, bytes) == 0) {
        order = SampleOrder::swapped;
        return true;
    }
    error = "cannot write 16 bits a channel: the encoder does not keep the samples it is given";
    return false;
}
