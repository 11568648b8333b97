/*
 * Reads and writes TIFF files through libtiff for the row interfaces. openTiff opens a duplicate
 * descriptor, checks the layout and bounds the size the file claims against what its stored bytes
 * can decode to. It leaves a TiffReader that serves rows from scanlines or from a band of decoded
 * tiles. startTiff opens the output and writes the tags; the TiffWriter then takes rows in order,
 * Deflate-compressed with the horizontal predictor, until finish flushes and closes. libtiff's
 * errors go into a TiffMessage kept per file, from which the error strings are built.
 */
#include "TiffFile.h"

#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdarg>
#include <new>
#include <vector>

#include "AtomicFile.h"
#include "WriteError.h"

namespace {

// The last message libtiff gave about one file.
struct TiffMessage {
    // Empty until libtiff reports an error; vsnprintf cuts longer messages to fit.
    char text[256] = "";

    // For example, after("not a readable TIFF file") with a kept message gives that phrase, ": "
    // and the message; with none kept, the phrase alone.
    std::string after(const char* what) const { return std::string(what) + (text[0] ? ": " : "") + text; }
};

int keepTiffError(TIFF*, void* message, const char* module, const char* format, va_list arguments) {
    char* text = static_cast<TiffMessage*>(message)->text;
    const size_t room = sizeof(TiffMessage::text);
    // The module name comes first, and the formatted message is written after it in the room left.
    const int written = std::snprintf(text, room, "%s: ", module ? module : "libtiff");
    std::vsnprintf(text + written, room - written, format, arguments);
    // handled: libtiff's own handler would print it
    return 1;
}

// Warnings are swallowed: neither kept nor printed.
int ignoreTiffWarning(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

// libtiff closes the descriptor it is given: it gets a duplicate of the file's own.
TIFF* openTiffFile(FILE* file, const char* mode, TiffMessage& message) {
    const int descriptor = dup(fileno(file));
    if (descriptor < 0)
        return nullptr;
    // Each failure path after the dup closes the duplicate itself.
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (!options) {
        close(descriptor);
        return nullptr;
    }
    // Errors go to `message`, which must outlive the TIFF handle; the reader and writer each keep
    // theirs as a member beside the handle.
    TIFFOpenOptionsSetErrorHandlerExtR(options, keepTiffError, &message);
    TIFFOpenOptionsSetWarningHandlerExtR(options, ignoreTiffWarning, nullptr);
    TIFF* tiff = TIFFFdOpenExt(descriptor, "image", mode, options);
    TIFFOpenOptionsFree(options);
    if (!tiff)
        close(descriptor);
    return tiff;
}

// How many pixel bytes one stored byte can become at most, by compression;
// 0 for compressions not read here.
uint64_t mostBytesPerStoredByte(uint16_t compression) {
    switch (compression) {
    case COMPRESSION_NONE:
        return 1;
    case COMPRESSION_PACKBITS:
        // a two-byte run gives 128 bytes
        return 64;
    case COMPRESSION_LZW:
        // a 12-bit code gives at most 4096 bytes
        return 4096 * 8 / 12 + 1;
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE:
        return 1032;
    default:
        // 0 makes unsupportedLayout refuse the compression.
        return 0;
    }
}

struct TiffLayout {
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t bitsPerSample = 0;
    uint16_t samples = 0;
    uint16_t photometric = 0;
    uint16_t planar = 0;
    uint16_t compression = 0;
};

// Width and height stay 0 when their tags are missing, while the defaulted fields take libtiff's
// default. A missing photometric tag becomes 0xFFFF, which matches neither gray nor RGB, so the
// layout is refused.
TiffLayout layoutOf(TIFF* tiff) {
    TiffLayout layout;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &layout.width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &layout.height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &layout.bitsPerSample);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &layout.samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &layout.planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &layout.compression);
    if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &layout.photometric))
        layout.photometric = 0xFFFF;
    return layout;
}

bool hasAssociatedAlpha(TIFF* tiff) {
    uint16_t count = 0;
    uint16_t* kinds = nullptr;
    // Only the first extra sample is looked at: a fourth sample marked as associated alpha.
    return TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &count, &kinds) && count > 0 && kinds[0] == EXTRASAMPLE_ASSOCALPHA;
}

// Says why the image cannot be read here, or "" when it can.
std::string unsupportedLayout(TIFF* tiff, const TiffLayout& layout) {
    if (layout.bitsPerSample != 8 && layout.bitsPerSample != 16)
        return std::to_string(layout.bitsPerSample) + "-bit TIFF samples are not supported; 8 or 16 bits are needed";
    // Gray needs exactly one sample and RGB three or four; a compression must both have a bound in
    // mostBytesPerStoredByte and be built into this libtiff.
    const bool gray = layout.photometric == PHOTOMETRIC_MINISBLACK && layout.samples == 1;
    const bool colour = layout.photometric == PHOTOMETRIC_RGB && (layout.samples == 3 || layout.samples == 4);
    if (!gray && !colour)
        return "only RGB, RGB with alpha and gray TIFF images are supported";
    if (layout.samples == 4 && hasAssociatedAlpha(tiff))
        return "TIFF images with premultiplied alpha are not supported";
    if (layout.planar != PLANARCONFIG_CONTIG)
        return "TIFF images with separate colour planes are not supported";
    if (mostBytesPerStoredByte(layout.compression) == 0 || !TIFFIsCODECConfigured(layout.compression))
        return "TIFF compression " + std::to_string(layout.compression) +
               " is not supported: uncompressed, LZW, Deflate or PackBits are";
    return "";
}

// The bytes the strips or tiles take in the file, as their table says, at most the file.
uint64_t storedBytes(TIFF* tiff, uint64_t fileBytes) {
    const bool tiled = TIFFIsTiled(tiff);
    const uint32_t pieces = tiled ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    uint64_t* counts = nullptr;
    if (!TIFFGetField(tiff, tiled ? TIFFTAG_TILEBYTECOUNTS : TIFFTAG_STRIPBYTECOUNTS, &counts) || !counts)
        return 0;
    // A missing table gives 0. The sum stops once it reaches the file's size and is capped by it,
    // so a table claiming more than the file yields the file's size.
    uint64_t total = 0;
    for (uint32_t i = 0; i < pieces && total < fileBytes; ++i)
        total += counts[i];
    return std::min(total, fileBytes);
}

// What the tiles hold once decoded, the parts past the image's edges too: a
// tile is decoded whole, so the file must be able to hold that much. 0 for strips.
uint64_t tiledBytes(TIFF* tiff) {
    if (!TIFFIsTiled(tiff))
        return 0;
    const uint64_t tileBytes = TIFFTileSize64(tiff);
    const uint64_t tiles = TIFFNumberOfTiles(tiff);
    // Four tiles of 65536 bytes give 262144; a product that would pass UINT64_MAX becomes
    // UINT64_MAX instead.
    return tiles != 0 && tileBytes > UINT64_MAX / tiles ? UINT64_MAX : tileBytes * tiles;
}

void readMetadata(TIFF* tiff, Image& image) {
    uint32_t profileBytes = 0;
    void* profile = nullptr;
    // The profile bytes are copied into the description; a tag without data leaves iccProfile as
    // it was.
    if (TIFFGetField(tiff, TIFFTAG_ICCPROFILE, &profileBytes, &profile) && profile)
        image.iccProfile.assign(static_cast<const char*>(profile), profileBytes);
    uint16_t orientation = 0;
    // Orientations outside 1 to 8 are ignored, leaving the description's value.
    if (TIFFGetField(tiff, TIFFTAG_ORIENTATION, &orientation) && orientation >= 1 && orientation <= 8)
        image.orientation = orientation;
}

class TiffReader : public RowReader {
public:
    ~TiffReader() override {
        if (tiff_)
            TIFFClose(tiff_);
    }

    bool open(const InputFile& input, std::string& error) {
        tiff_ = openTiffFile(input.file, "rm", message_);
        if (!tiff_) {
            error = message_.after("not a readable TIFF file");
            return false;
        }
        const TiffLayout layout = layoutOf(tiff_);
        error = unsupportedLayout(tiff_, layout);
        if (!error.empty())
            return false;
        // Sizes past INT32_MAX are capped to fit the description's int fields.
        const int width = static_cast<int>(std::min<uint32_t>(layout.width, INT32_MAX));
        const int height = static_cast<int>(std::min<uint32_t>(layout.height, INT32_MAX));
        const int sampleBytes = layout.bitsPerSample / 8;
        const uint64_t pixelBytes =
            static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * layout.samples * sampleBytes;
        // The declared size checked is the larger of the pixel bytes and the decoded tiles,
        // against the stored bytes and how far one stored byte can expand.
        if (!acceptDeclaredSize(width, height, std::max(pixelBytes, tiledBytes(tiff_)), storedBytes(tiff_, input.bytes),
                                mostBytesPerStoredByte(layout.compression), error))
            return false;
        description_.width = width;
        description_.height = height;
        description_.channels = layout.samples;
        // libtiff hands 16-bit samples over in the machine's byte order
        description_.sampleBytes = sampleBytes;
        readMetadata(tiff_, description_);
        // Strips are read a scanline at a time straight into the caller's row, so libtiff's
        // scanline must be exactly one description row, while tiles need their buffers. A failure
        // without its own message gets the general one.
        if (!(TIFFIsTiled(tiff_) ? prepareTiles(error) : TIFFScanlineSize64(tiff_) == rowBytes())) {
            if (error.empty())
                error = unreadable();
            return false;
        }
        return true;
    }

private:
    uint64_t rowBytes() const { return static_cast<uint64_t>(description_.rowBytes()); }
    size_t pixelBytes() const { return static_cast<size_t>(description_.channels) * description_.sampleBytes; }
    std::string unreadable() const { return message_.after("the TIFF image data cannot be read"); }

    // A missing tile size stays 0 and is refused. The tile must hold exactly its width in pixels
    // times its height, so decoded tile row y starts at y * tileRowBytes. The band holds one tile
    // height of full-width rows, fewer for a shorter image.
    bool prepareTiles(std::string& error) {
        TIFFGetField(tiff_, TIFFTAG_TILEWIDTH, &tileWidth_);
        TIFFGetField(tiff_, TIFFTAG_TILELENGTH, &tileHeight_);
        const uint64_t tileRowBytes = static_cast<uint64_t>(tileWidth_) * pixelBytes();
        if (tileWidth_ == 0 || tileHeight_ == 0 || TIFFTileSize64(tiff_) != tileRowBytes * tileHeight_)
            return false;
        const uint32_t bandHeight = std::min<uint32_t>(tileHeight_, description_.height);
        try {
            tile_.resize(tileRowBytes * tileHeight_);
            tileBand_.resize(rowBytes() * bandHeight);
        } catch (const std::bad_alloc&) {
            error = "not enough memory for the image's tiles";
            return false;
        }
        return true;
    }

    // The rows of the tiles that hold row `top` onwards, all across the image.
    bool readTileRow(uint32_t top) {
        const size_t tileRowBytes = static_cast<size_t>(tileWidth_) * pixelBytes();
        // The last band may be short: with height 1000 and tiles 256 high, the band at 768 has 232
        // rows.
        const size_t rows = std::min<size_t>(tileHeight_, description_.height - top);
        for (uint32_t left = 0; left < static_cast<uint32_t>(description_.width); left += tileWidth_) {
            if (TIFFReadTile(tiff_, tile_.data(), left, top, 0, 0) < 0)
                return false;
            // Tiles past the right edge are cut: with width 1000 and tiles 256 wide, the tile at
            // 768 gives 232 pixels a row.
            const size_t bytes = std::min<size_t>(tileWidth_, description_.width - left) * pixelBytes();
            for (size_t y = 0; y < rows; ++y)
                std::copy_n(tile_.data() + y * tileRowBytes, bytes,
                            tileBand_.data() + y * rowBytes() + left * pixelBytes());
        }
        return true;
    }

    bool readNextRow(uint8_t* row, int y) override {
        // tileHeight_ 0 marks a strip image.
        if (tileHeight_ == 0) {
            if (TIFFReadScanline(tiff_, row, static_cast<uint32_t>(y), 0) >= 0)
                return true;
            error_ = unreadable();
            return false;
        }
        // The band is refilled only when y starts a row of tiles, so rows must be asked for in
        // order from 0; the rows between come from the band already decoded.
        const uint32_t inBand = static_cast<uint32_t>(y) % tileHeight_;
        if (inBand == 0 && !readTileRow(static_cast<uint32_t>(y))) {
            error_ = unreadable();
            return false;
        }
        std::copy_n(tileBand_.data() + inBand * rowBytes(), rowBytes(), row);
        return true;
    }

    TiffMessage message_;
    TIFF* tiff_ = nullptr;
    // 0 for strips
    uint32_t tileWidth_ = 0;
    uint32_t tileHeight_ = 0;
    std::vector<uint8_t> tile_;
    // the rows of the present row of tiles, the image's width
    std::vector<uint8_t> tileBand_;
};

void writeFields(TIFF* tiff, const Image& image) {
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(image.width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(image.height));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, static_cast<uint16_t>(image.channels));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, static_cast<uint16_t>(8 * image.sampleBytes));
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, image.channels == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // the fast Deflate level, with the difference to the left neighbour, as for PNG
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    TIFFSetField(tiff, TIFFTAG_ZIPQUALITY, 1);
    TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    // TIFFDefaultStripSize with 0 lets libtiff choose the rows per strip.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    if (image.channels == 4) {
        const uint16_t alpha = EXTRASAMPLE_UNASSALPHA;
        // Four channels are written as colour with unassociated alpha, the kind the reader
        // accepts.
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &alpha);
    }
    // Orientation 0 means none and writes no tag.
    if (image.orientation >= 1)
        TIFFSetField(tiff, TIFFTAG_ORIENTATION, static_cast<uint16_t>(image.orientation));
    if (!image.iccProfile.empty())
        TIFFSetField(tiff, TIFFTAG_ICCPROFILE, static_cast<uint32_t>(image.iccProfile.size()), image.iccProfile.data());
}

class TiffWriter : public RowWriter {
public:
    // row_ holds one row of the description, the size writeRow copies, so `pixels` must hold at
    // least that.
    explicit TiffWriter(const Image& description) : row_(static_cast<size_t>(description.rowBytes())) {}
    ~TiffWriter() override {
        if (tiff_)
            TIFFClose(tiff_);
    }

    bool start(FILE* file, const Image& description) {
        // errno is cleared before each libtiff call so writeError sees only what that call set.
        errno = 0;
        tiff_ = openTiffFile(file, "w", message_);
        if (!tiff_)
            return failed();
        writeFields(tiff_, description);
        return true;
    }

    bool writeRow(const uint8_t* pixels) override {
        // the predictor works in the row it is given: each row goes through a copy
        std::copy_n(pixels, row_.size(), row_.data());
        errno = 0;
        // Rows are numbered from 0 in the order given.
        return TIFFWriteScanline(tiff_, row_.data(), nextRow_++, 0) >= 0 || failed();
    }

    bool finish() override {
        errno = 0;
        if (TIFFFlush(tiff_) != 1)
            return failed();
        // Clearing tiff_ after the close keeps the destructor from closing it again.
        TIFFClose(tiff_);
        tiff_ = nullptr;
        return true;
    }

private:
    bool failed() {
        // Both the system error and libtiff's last message go to writeError.
        error_ = writeError(errno, message_.text, "libtiff");
        return false;
    }

    TiffMessage message_;
    TIFF* tiff_ = nullptr;
    std::vector<uint8_t> row_;
    uint32_t nextRow_ = 0;
};

}  // namespace

// When open fails, the reader has already put its reason in `error`.
std::unique_ptr<RowReader> openTiff(const InputFile& input, std::string& error) {
    auto reader = std::make_unique<TiffReader>();
    if (!reader->open(input, error))
        return nullptr;
    return reader;
}

std::unique_ptr<RowWriter> startTiff(FILE* file, const Image& description, std::string& error) {
    auto writer = std::make_unique<TiffWriter>(description);
    if (!writer->start(file, description)) {
        // The writer's error is copied out before the writer is destroyed.
        error = writer->error();
        return nullptr;
    }
    return writer;
}
