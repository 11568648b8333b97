// The Windows build's reader: any image the system's codecs decode (PNG,
// JPEG, TIFF, BMP and more), read a row at a time through CopyPixels. The
// codecs decode as they see fit; most hold the whole decoded image.
#include <windows.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

#include "ImageFile.h"
#include "ReadAhead.h"
#include "WicMetadata_win.h"
#include "WicPixels_win.h"
#include "WicSupport.h"
#include "WideText_win.h"

namespace {

// WIC's "no codec knows this content".
constexpr HRESULT unknownContent = static_cast<HRESULT>(0x88982F50L);

std::string readFailure(HRESULT result) {
    if (result == unknownContent)
        return "not an image file this system can read (PNG, JPEG, TIFF or BMP)";
    if (HRESULT_FACILITY(result) == FACILITY_WIN32)
        return windowsErrorText(HRESULT_CODE(result));
    std::string error;
    hresultFailed(result, "decoding", error);
    return "the file is broken or truncated: " + error;
}

bool paletteHasAlpha(IWICImagingFactory* factory, IWICBitmapFrameDecode* frame) {
    ComRef<IWICPalette> palette;
    BOOL alpha = FALSE;
    return SUCCEEDED(factory->CreatePalette(palette.out())) && SUCCEEDED(frame->CopyPalette(palette.p)) &&
           SUCCEEDED(palette->HasAlpha(&alpha)) && alpha;
}

class WicRowReader : public RowReader {
public:
    // `error` names the file.
    bool open(const std::string& path, std::string& error) {
        if (!createFactory(factory_, error)) {
            error = path + ": " + error;
            return false;
        }
        HRESULT result = factory_->CreateDecoderFromFilename(wideOf(path).c_str(), nullptr, GENERIC_READ,
                                                             WICDecodeMetadataCacheOnLoad, decoder_.out());
        if (SUCCEEDED(result))
            result = decoder_->GetFrame(0, frame_.out());
        if (FAILED(result)) {
            // a file that cannot be opened is reported as the native build reports it
            error = HRESULT_FACILITY(result) == FACILITY_WIN32 ? "cannot open " + path + ": " + readFailure(result)
                                                               : path + ": " + readFailure(result);
            return false;
        }
        if (!describe(error)) {
            error = path + ": " + error;
            return false;
        }
        return true;
    }

protected:
    bool readNextRow(uint8_t* row, int y) override {
        const WICRect rect = {0, y, description_.width, 1};
        uint8_t* target = withAlpha_.empty() ? row : withAlpha_.data();
        const UINT bytes = static_cast<UINT>(withAlpha_.empty() ? description_.rowBytes() : withAlpha_.size());
        const HRESULT result = source_->CopyPixels(&rect, bytes, bytes, target);
        if (FAILED(result)) {
            error_ = readFailure(result);
            return false;
        }
        for (size_t pixel = 0; pixel * 4 < withAlpha_.size(); ++pixel)
            std::copy_n(&withAlpha_[pixel * 4], 3, row + pixel * 3);
        return true;
    }

private:
    bool describe(std::string& error) {
        WICPixelFormatGUID format{};
        UINT width = 0, height = 0;
        if (hresultFailed(frame_->GetPixelFormat(&format), "reading the pixel format", error) ||
            hresultFailed(frame_->GetSize(&width, &height), "reading the size", error))
            return false;
        const PixelLayout layout = readingLayout(format, paletteHasAlpha(factory_.p, frame_.p));
        // the codec has checked the size against the file; only the sides are left to check
        if (!acceptDeclaredSize(static_cast<int>(std::min<UINT>(width, INT_MAX)),
                                static_cast<int>(std::min<UINT>(height, INT_MAX)), 0, 0, 1, error))
            return false;
        description_.width = static_cast<int>(width);
        description_.height = static_cast<int>(height);
        description_.channels = layout.channels;
        description_.sampleBytes = layout.sampleBytes;
        readMetadata(factory_.p, frame_.p, description_);
        if (layout.dropAlpha)
            withAlpha_.resize(static_cast<size_t>(description_.width) * 4);
        source_ = frame_.p;
        if (IsEqualGUID(format, layout.format))
            return true;
        if (hresultFailed(factory_->CreateFormatConverter(converter_.out()), "creating a converter", error) ||
            hresultFailed(converter_->Initialize(frame_.p, layout.format, WICBitmapDitherTypeNone, nullptr, 0.0,
                                                 WICBitmapPaletteTypeCustom),
                          "converting its pixels", error))
            return false;
        source_ = converter_.p;
        return true;
    }

    ComRef<IWICImagingFactory> factory_;
    ComRef<IWICBitmapDecoder> decoder_;
    ComRef<IWICBitmapFrameDecode> frame_;
    ComRef<IWICFormatConverter> converter_;
    IWICBitmapSource* source_ = nullptr;
    // a row as the converter gives it, where RGB is read as RGBA
    std::vector<uint8_t> withAlpha_;
};

bool isFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(wideOf(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

std::unique_ptr<RowReader> openImage(const std::string& path, std::string& error, ImageUse use) {
    error.clear();
    if (isFolder(path)) {
        error = "cannot open " + path + ": it is a folder";
        return nullptr;
    }
    auto reader = std::make_unique<WicRowReader>();
    if (!reader->open(path, error))
        return nullptr;
    // a codec that decodes as rows are asked for does so beside the smoothing
    if (use == ImageUse::rows)
        return readingAhead(std::move(reader));
    return reader;
}
