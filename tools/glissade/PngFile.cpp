#include "PngFile.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "AtomicFile.h"
#include "BigEndianSamples.h"
#include "ExifOrientation.h"
#include "PngRowCompressor.h"
#include "WriteError.h"

namespace {

// Deflate turns one byte into at most about 1032.
constexpr uint64_t mostInflatedBytesPerByte = 1032;

// libpng reports errors by longjmp: the functions that call it keep nothing
// with a destructor in their frame.
struct PngErrorText {
    char text[256] = "";
    // errno of a failed write, 0 when the failure was not the file system's
    int writeErrno = 0;
};

void onPngError(png_structp png, png_const_charp message) {
    auto* error = static_cast<PngErrorText*>(png_get_error_ptr(png));
    std::snprintf(error->text, sizeof error->text, "%s", message);
    png_longjmp(png, 1);
}

void ignorePngWarning(png_structp, png_const_charp) {}

// fwrite with the reason kept, so a full disk is reported as one.
void writeData(png_structp png, png_bytep data, size_t length) {
    FILE* file = static_cast<FILE*>(png_get_io_ptr(png));
    if (std::fwrite(data, 1, length, file) != length) {
        static_cast<PngErrorText*>(png_get_error_ptr(png))->writeErrno = errno ? errno : EIO;
        png_error(png, "write failed");
    }
}

void flushData(png_structp png) {
    std::fflush(static_cast<FILE*>(png_get_io_ptr(png)));
}

struct PngHeader {
    png_uint_32 width;
    png_uint_32 height;
    int bitDepth;
    int colorType;
    int channels;
    // bytes of one row as stored, before expansion
    size_t storedRowBytes;
};

// Reads the header and sets up the expansion of small samples to whole bytes
// and 16-bit samples to the machine's byte order.
bool readPngHeader(png_structp png, png_infop info, FILE* file, PngHeader& header) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_init_io(png, file);
    png_read_info(png, info);
    header.width = png_get_image_width(png, info);
    header.height = png_get_image_height(png, info);
    header.bitDepth = png_get_bit_depth(png, info);
    header.colorType = png_get_color_type(png, info);
    header.storedRowBytes = png_get_rowbytes(png, info);
    if (header.bitDepth == 16 && !machineIsBigEndian)
        png_set_swap(png);
    if (header.colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
        if (png_get_valid(png, info, PNG_INFO_tRNS))
            png_set_tRNS_to_alpha(png);
    }
    if (header.colorType == PNG_COLOR_TYPE_GRAY && header.bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    header.channels = png_get_channels(png, info);
    return true;
}

void readMetadata(png_structp png, png_infop info, Image& image) {
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 profileBytes = 0;
    if (png_get_iCCP(png, info, &name, &compression, &profile, &profileBytes))
        image.iccProfile.assign(reinterpret_cast<const char*>(profile), profileBytes);
    png_bytep exif = nullptr;
    png_uint_32 exifBytes = 0;
    if (png_get_eXIf_1(png, info, &exifBytes, &exif)) {
        image.exif.assign(reinterpret_cast<const char*>(exif), exifBytes);
        image.orientation = exifOrientation(image.exif);
    }
}

int colorTypeOf(const Image& image) {
    return image.channels == 1   ? PNG_COLOR_TYPE_GRAY
           : image.channels == 3 ? PNG_COLOR_TYPE_RGB
                                 : PNG_COLOR_TYPE_RGB_ALPHA;
}

// Whether libpng writes the profile for an image of `colorType`: it refuses
// one it finds broken or made for another colour space, which a JPEG or TIFF
// file carries without complaint. Such a profile is left out rather than the
// whole file failed.
bool pngTakesProfile(const std::string& profile, int colorType) {
    PngErrorText error;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, onPngError, ignorePngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool takes = false;
    // a refusal is an error, as it would be in the file's own write
    if (info && !setjmp(png_jmpbuf(png))) {
        png_set_IHDR(png, info, 1, 1, 8, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_set_iCCP(png, info, "ICC profile", PNG_COMPRESSION_TYPE_BASE,
                     reinterpret_cast<png_const_bytep>(profile.data()), static_cast<png_uint_32>(profile.size()));
        takes = png_get_valid(png, info, PNG_INFO_iCCP) != 0;
    }
    png_destroy_write_struct(&png, &info);
    return takes;
}

void writeMetadata(png_structp png, png_infop info, const Image& image, const std::string& exif) {
    if (!image.iccProfile.empty() && pngTakesProfile(image.iccProfile, colorTypeOf(image)))
        png_set_iCCP(png, info, "ICC profile", PNG_COMPRESSION_TYPE_BASE,
                     reinterpret_cast<png_const_bytep>(image.iccProfile.data()),
                     static_cast<png_uint_32>(image.iccProfile.size()));
    if (!exif.empty())
        png_set_eXIf_1(png, info, static_cast<png_uint_32>(exif.size()),
                       reinterpret_cast<png_bytep>(const_cast<char*>(exif.data())));
}

// Checks what the header says before anything of its size is allocated.
bool acceptHeader(const PngHeader& header, uint64_t fileBytes, std::string& error) {
    if (header.colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        error = "gray PNG images with alpha are not supported";
        return false;
    }
    const png_uint_32 largestSide = maxImageSide;
    if (header.width > largestSide || header.height > largestSide) {
        error = "the image is " + std::to_string(header.width) + " x " + std::to_string(header.height) +
                " pixels; at most " + std::to_string(maxImageSide) + " pixels a side are supported";
        return false;
    }
    // each row is stored with one filter byte in front
    const int width = static_cast<int>(header.width), height = static_cast<int>(header.height);
    const uint64_t storedBytes = (static_cast<uint64_t>(header.storedRowBytes) + 1) * height;
    return acceptDeclaredSize(width, height, storedBytes, fileBytes, mostInflatedBytesPerByte, error);
}

// The next row, and after the last one the end of the file with its checks.
bool readPngRow(png_structp png, png_bytep row, bool last) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_row(png, row, nullptr);
    if (last)
        png_read_end(png, nullptr);
    return true;
}

bool readPngImage(png_structp png, png_bytep* rows) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

// What libpng may take at once for one file. No chunk of a real file needs
// more than the file holds, or, decompressed, more than libpng's own limit on
// a chunk; but libpng only warns of an uncompressed chunk beyond that limit and
// then takes what its length says, so a file of 200 bytes could have it take
// gigabytes. A larger request is refused, and libpng leaves that chunk out.
struct PngMemoryLimit {
    uint64_t largest;
};

png_voidp limitedAllocation(png_structp png, png_alloc_size_t bytes) {
    const auto* limit = static_cast<const PngMemoryLimit*>(png_get_mem_ptr(png));
    return bytes <= limit->largest ? std::malloc(bytes) : nullptr;
}

void freeAllocation(png_structp, png_voidp memory) {
    std::free(memory);
}

class PngReader : public RowReader {
public:
    explicit PngReader(uint64_t fileBytes) : memoryLimit_{std::max<uint64_t>(fileBytes, PNG_USER_CHUNK_MALLOC_MAX)} {
        png_ = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &pngError_, onPngError, ignorePngWarning, &memoryLimit_,
                                        limitedAllocation, freeAllocation);
        info_ = png_ ? png_create_info_struct(png_) : nullptr;
    }
    ~PngReader() override { png_destroy_read_struct(&png_, &info_, nullptr); }

    bool open(const InputFile& input, std::string& error) {
        PngHeader header{};
        if (!info_ || !readPngHeader(png_, info_, input.file, header)) {
            error = libpngFailure();
            return false;
        }
        if (!acceptHeader(header, input.bytes, error))
            return false;
        description_.width = static_cast<int>(header.width);
        description_.height = static_cast<int>(header.height);
        description_.channels = header.channels;
        description_.sampleBytes = header.bitDepth == 16 ? 2 : 1;
        readMetadata(png_, info_, description_);
        if (png_get_interlace_type(png_, info_) != PNG_INTERLACE_NONE && !readWhole(error))
            return false;
        return true;
    }

private:
    std::string libpngFailure() const {
        return std::string("not a readable PNG file: ") + (pngError_.text[0] ? pngError_.text : "libpng failed");
    }

    // Every pass of an interlaced file covers the whole image.
    bool readWhole(std::string& error) {
        if (!allocateImage(whole_, description_.width, description_.height, description_.channels, error,
                           description_.sampleBytes))
            return false;
        std::vector<png_bytep> rows(whole_.height);
        for (int y = 0; y < whole_.height; ++y)
            rows[y] = whole_.pixels.data() + static_cast<size_t>(y) * whole_.rowBytes();
        if (readPngImage(png_, rows.data()))
            return true;
        error = libpngFailure();
        return false;
    }

    bool readNextRow(uint8_t* row, int y) override {
        if (!whole_.pixels.empty()) {
            const size_t bytes = static_cast<size_t>(whole_.rowBytes());
            std::copy_n(whole_.pixels.data() + y * bytes, bytes, row);
            return true;
        }
        if (readPngRow(png_, row, y + 1 == description_.height))
            return true;
        error_ = libpngFailure();
        return false;
    }

    PngErrorText pngError_;
    PngMemoryLimit memoryLimit_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    Image whole_;
};

// IDAT chunks of this size at most, as common writers make them.
constexpr size_t idatBytes = 256 * 1024;

bool writePngHeader(png_structp png, png_infop info, FILE* file, const Image& image, const std::string& exif) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, file, writeData, flushData);
    png_set_IHDR(png, info, image.width, image.height, 8 * image.sampleBytes, colorTypeOf(image), PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    writeMetadata(png, info, image, exif);
    png_write_info(png, info);
    return true;
}

// The pixel data is compressed already: it goes out as plain chunks.
bool writePngChunk(png_structp png, const char* type, const char* data, size_t bytes) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_write_chunk(png, reinterpret_cast<png_const_bytep>(type), reinterpret_cast<png_const_bytep>(data), bytes);
    return true;
}

class PngWriter : public RowWriter {
public:
    PngWriter(const Image& description, const PngCompression& compression)
        : compressor_(description.rowBytes(), description.height, compression.level, compression.strategy),
          deepRow_(description.sampleBytes == 2 ? static_cast<size_t>(description.rowBytes()) : 0) {
        png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, &pngError_, onPngError, ignorePngWarning);
        info_ = png_ ? png_create_info_struct(png_) : nullptr;
    }
    ~PngWriter() override { png_destroy_write_struct(&png_, &info_); }

    bool start(FILE* file, const Image& description) {
        const std::string exif = description.exif.empty() && description.orientation > 1
                                     ? exifWithOrientation(description.orientation)
                                     : description.exif;
        return (info_ && writePngHeader(png_, info_, file, description, exif)) || failed();
    }

    bool writeRow(const uint8_t* row) override {
        if (!deepRow_.empty()) {
            // the file holds 16-bit samples most significant byte first
            swapSampleOrder(row, deepRow_.data(), deepRow_.size() / 2);
            row = deepRow_.data();
        }
        if (!compressor_.addRow(row)) {
            error_ = "not enough memory to compress the image";
            return false;
        }
        return writeChunks(idatBytes);
    }

    bool finish() override { return writeChunks(1) && (writePngChunk(png_, "IEND", nullptr, 0) || failed()); }

private:
    // Writes IDAT chunks of idatBytes while at least `least` bytes wait.
    bool writeChunks(size_t least) {
        std::string& pending = compressor_.output();
        size_t written = 0;
        while (pending.size() - written >= least && written < pending.size()) {
            const size_t bytes = std::min(idatBytes, pending.size() - written);
            if (!writePngChunk(png_, "IDAT", pending.data() + written, bytes))
                return failed();
            written += bytes;
        }
        pending.erase(0, written);
        return true;
    }

    bool failed() {
        error_ = writeError(pngError_.writeErrno, pngError_.text, "libpng");
        return false;
    }

    PngRowCompressor compressor_;
    // a 16-bit row in the file's byte order; empty for 8-bit images
    std::vector<uint8_t> deepRow_;
    PngErrorText pngError_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

static_assert(PngCompression().strategy == Z_RLE, "the header names zlib's constant by value");

}  // namespace

std::unique_ptr<RowReader> openPng(const InputFile& input, std::string& error) {
    auto reader = std::make_unique<PngReader>(input.bytes);
    if (!reader->open(input, error))
        return nullptr;
    return reader;
}

std::unique_ptr<RowWriter> startPng(FILE* file, const Image& description, std::string& error,
                                    const PngCompression& compression) {
    auto writer = std::make_unique<PngWriter>(description, compression);
    if (!writer->start(file, description)) {
        error = writer->error();
        return nullptr;
    }
    return writer;
}
