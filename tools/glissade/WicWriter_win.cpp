// The Windows build's writer: rows handed to the system's PNG, JPEG, TIFF or
// BMP encoder as they come, the encoded file kept in memory and copied into
// the atomic file once complete (WIC encoders write to a stream; the atomic
// file is a C stream).
#include <windows.h>

#include <algorithm>
#include <vector>

#include "ImageFile.h"
#include "SampleOrder_win.h"
#include "WicMetadata_win.h"
#include "WicPixels_win.h"
#include "WicSupport.h"
#include "WriteBehind.h"

namespace {

// Names a container for the pixel-format error message; anything that is not JPEG, TIFF or BMP is
// called PNG.
std::string containerName(const GUID& container) {
    if (IsEqualGUID(container, GUID_ContainerFormatJpeg))
        return "JPEG";
    if (IsEqualGUID(container, GUID_ContainerFormatTiff))
        return "TIFF";
    if (IsEqualGUID(container, GUID_ContainerFormatBmp))
        return "BMP";
    return "PNG";
}

// Encodes into a memory stream rather than into file_, which it writes to but never closes. start
// sets up the encoder and its frame, and writeRow passes one row at a time. finish commits both
// and only then copies the encoded bytes to file_, so a failed encode leaves file_ unwritten.
class WicRowWriter : public RowWriter {
public:
    WicRowWriter(FILE* file, const Image& description) : file_(file), description_(description) {}

    // The order follows WIC: the frame's option bag exists only after CreateNewFrame and must be
    // filled before the frame's Initialize. Size and pixel format must be set before any row is
    // written.
    bool start(const GUID& container, int jpegQuality, std::string& error) {
        ComRef<IPropertyBag2> options;
        // The memory stream grows as the encoder writes, and its block is freed when the stream is
        // released.
        if (!createFactory(factory_, error) ||
            hresultFailed(CreateStreamOnHGlobal(nullptr, TRUE, memory_.out()), "making room for the file", error) ||
            hresultFailed(factory_->CreateEncoder(container, nullptr, encoder_.out()), "finding an encoder", error) ||
            hresultFailed(encoder_->Initialize(memory_.p, WICBitmapEncoderNoCache), "starting the encoder", error) ||
            hresultFailed(encoder_->CreateNewFrame(frame_.out(), options.out()), "adding a frame", error))
            return false;
        // Only the JPEG encoder is given a quality, as a fraction: 85 becomes 0.85.
        if (IsEqualGUID(container, GUID_ContainerFormatJpeg))
            setQuality(options.p, jpegQuality);
        if (hresultFailed(frame_->Initialize(options.p), "starting the frame", error) ||
            hresultFailed(frame_->SetSize(description_.width, description_.height), "setting the size", error))
            return false;
        if (!setPixelFormat(container, error))
            return false;
        writeMetadata(factory_.p, frame_.p, container, description_);
        // scratch_ stays empty when rows go to the encoder as given; writeRow tests whether it is
        // empty, not the two flags.
        if (swapRedBlue_ || swapBytes_)
            scratch_.resize(description_.rowBytes());
        return true;
    }

    bool writeRow(const uint8_t* row) override {
        const UINT bytes = static_cast<UINT>(description_.rowBytes());
        if (!scratch_.empty()) {
            std::copy(row, row + bytes, scratch_.begin());
            // Swaps the first and third sample of each pixel. Only 8-bit samples reach this, so
            // the samples are single bytes: with 4 channels, i takes 0, 4, 8 and so on, and R G B
            // A becomes B G R A. The i + 2 bound stops the loop at the row's end.
            for (size_t i = 0; swapRedBlue_ && i + 2 < scratch_.size(); i += description_.channels)
                std::swap(scratch_[i], scratch_[i + 2]);
            if (swapBytes_)
                swapSampleBytes(scratch_.data(), scratch_.size());
            row = scratch_.data();
        }
        // One row is written per call, so the stride and the buffer size are both the row's bytes.
        // The cast only meets WIC's non-const parameter; the row passed is either the caller's or
        // scratch_.
        return !hresultFailed(frame_->WritePixels(1, bytes, bytes, const_cast<BYTE*>(row)), "cannot write: encoding",
                              error_);
    }

    bool finish() override {
        // The frame is committed before the encoder, as WIC requires.
        if (hresultFailed(frame_->Commit(), "cannot write: finishing the frame", error_) ||
            hresultFailed(encoder_->Commit(), "cannot write: finishing the file", error_))
            return false;
        return copyToFile();
    }

private:
    // The format rows go to the encoder in, and how they are turned for it.
    bool setPixelFormat(const GUID& container, std::string& error) {
        const WICPixelFormatGUID wanted = writingFormat(description_.channels, description_.sampleBytes);
        WICPixelFormatGUID format = wanted;
        // an encoder answers with the nearest format it can write
        if (hresultFailed(frame_->SetPixelFormat(&format), "setting the pixel format", error))
            return false;
        // No conversion is tried here. For example, with 3 channels at 2 bytes a sample, the
        // message ends "takes no 3-channel image at 16 bits a channel".
        if (!IsEqualGUID(format, wanted)) {
            error = "cannot write: this system's " + containerName(container) + " encoder takes no " +
                    std::to_string(description_.channels) + "-channel image at " +
                    std::to_string(8 * description_.sampleBytes) + " bits a channel";
            return false;
        }
        // 8-bit colour goes to the encoders blue first
        swapRedBlue_ = description_.sampleBytes == 1 && description_.channels >= 3;
        SampleOrder order = SampleOrder::asGiven;
        // Only 16-bit samples have a byte order to ask about, and a failed query makes start fail.
        if (description_.sampleBytes == 2 && !encoderSampleOrder(factory_.p, container, wanted, order, error))
            return false;
        swapBytes_ = order == SampleOrder::swapped;
        return true;
    }

    // A VT_R4 value owns no allocation, so it needs no VariantClear.
    static void setQuality(IPropertyBag2* options, int quality) {
        PROPBAG2 name{};
        name.pstrName = const_cast<LPOLESTR>(L"ImageQuality");
        VARIANT value;
        VariantInit(&value);
        value.vt = VT_R4;
        value.fltVal = static_cast<float>(quality) / 100.0f;
        options->Write(1, &name, &value);
    }

    bool copyToFile() {
        HGLOBAL memory = nullptr;
        STATSTG status{};
        // The memory block can be larger than what was written, so the byte count comes from the
        // stream's own size, as Stat reports it.
        if (hresultFailed(GetHGlobalFromStream(memory_.p, &memory), "cannot write: reaching the encoded file",
                          error_) ||
            hresultFailed(memory_->Stat(&status, STATFLAG_NONAME), "cannot write: sizing the encoded file", error_))
            return false;
        const size_t bytes = static_cast<size_t>(status.cbSize.QuadPart);
        const void* data = GlobalLock(memory);
        // A failed lock and a short fwrite both count as failure; the block is unlocked either
        // way.
        const bool written = data && std::fwrite(data, 1, bytes, file_) == bytes;
        GlobalUnlock(memory);
        if (!written)
            error_ = systemError("cannot write");
        return written;
    }

    // Borrowed from the caller: written by copyToFile and never closed here.
    FILE* file_;
    Image description_;
    ComRef<IWICImagingFactory> factory_;
    ComRef<IStream> memory_;
    ComRef<IWICBitmapEncoder> encoder_;
    ComRef<IWICBitmapFrameEncode> frame_;
    bool swapRedBlue_ = false;
    // the encoder stores 16-bit samples as they lie in memory (see SampleOrder_win.h)
    bool swapBytes_ = false;
    std::vector<uint8_t> scratch_;
};

}  // namespace

// An unknown extension gets writableName's message. Otherwise the writer is started before it is
// wrapped, so the write-behind thread only ever receives a writer whose frame is ready for rows.
std::unique_ptr<RowWriter> startWriting(const std::string& path, FILE* file, const Image& description,
                                        const WriteSettings& settings, std::string& error) {
    GUID container{};
    if (!containerOfName(path, container)) {
        writableName(path, error);
        return nullptr;
    }
    auto writer = std::make_unique<WicRowWriter>(file, description);
    if (!writer->start(container, settings.jpegQuality, error))
        return nullptr;
    // encoding goes on beside the smoothing
    return writingBehind(std::move(writer), description);
}

bool writableName(const std::string& path, std::string& error) {
    GUID container{};
    if (containerOfName(path, container))
        return true;
    error = path + ": the output name must end in .png, .jpg, .jpeg, .tif, .tiff or .bmp";
    return false;
}

// Only PNG and TIFF are written at 16 bits; any other name, known or not, answers false.
bool holdsSixteenBits(const std::string& path) {
    GUID container{};
    return containerOfName(path, container) &&
           (IsEqualGUID(container, GUID_ContainerFormatPng) || IsEqualGUID(container, GUID_ContainerFormatTiff));
}

FormatHelp formatHelp() {
    return {
        "  IN      an RGB or RGBA image: .png, .jpg, .tif or .bmp (any image Windows\n"
        "          reads); 8 bits a channel, or 16 for PNG and TIFF. Wildcards (*, ?)\n"
        "          in IN are expanded: glissade photos\\*.jpg --out-dir smoothed\n"
        "  OUT     the smoothed image; its type follows the extension: .png,\n"
        "          .jpg/.jpeg, .tif/.tiff or .bmp; 16 bits a channel from a 16-bit\n"
        "          input for PNG and TIFF, JPEG and BMP are always written with 8\n",
        "PNG, TIFF or BMP",
        "\n"
        "Files are read and written by the Windows Imaging Component. Carried into\n"
        "the output: the ICC colour profile, where the system's encoder takes one,\n"
        "and the EXIF orientation, for JPEG and TIFF. Not carried: the other EXIF\n"
        "fields (camera, date, position), and the orientation of PNG files.\n"};
}
