/*
 * Reads and writes JPEG through libjpeg, a row at a time. libjpeg reports errors by longjmp, so
 * each libjpeg call is made inside a small function that first sets the jump point and returns
 * false when it is taken. JpegErrors carries the message, and any write errno, back to the caller.
 * The reader weighs the header's declared size against the file's length before decoding, then
 * keeps the ICC profile and the EXIF block and reads the orientation. The writer refuses alpha or
 * 16-bit images, then writes the EXIF marker first and the ICC profile after it.
 */
#include "JpegFile.h"

// jpeglib.h needs FILE and size_t declared first
#include <cstddef>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "AtomicFile.h"
#include "ExifOrientation.h"
#include "WriteError.h"

namespace {

// Every coded 8 x 8 block takes at least one bit for its DC value.
constexpr uint64_t mostBlocksPerByte = 8;
// The side of a coded block in pixels. For example, a 17 x 9 image rounds up to 3 x 2 = 6 blocks.
constexpr int blockSide = 8;
// Quality from which colour is kept at full resolution: the user asked for fidelity.
constexpr int fullColourQuality = 90;
// EXIF data in an APP1 marker starts with these six bytes ahead of its TIFF header; the literal's
// own terminator is not counted.
const char exifMarkerStart[] = "Exif\0\0";
constexpr size_t exifMarkerStartBytes = 6;
// A marker's 16-bit length counts its own two bytes, so one marker holds at most 65535 - 2 = 65533
// bytes of data.
constexpr size_t largestMarkerData = 65533;

// libjpeg reports errors by longjmp: the functions that call it keep nothing
// with a destructor in their frame.
struct JpegErrors {
    // The handlers cast libjpeg's error pointer back to JpegErrors, so the manager must stay the
    // first member.
    jpeg_error_mgr manager;
    // Each wrapper sets this before calling libjpeg, so a jump lands in a frame that is still
    // live.
    std::jmp_buf jump;
    char text[JMSG_LENGTH_MAX] = "";
    // errno of a failed write, 0 when the failure was not the file system's
    int writeErrno = 0;
};

void onJpegError(j_common_ptr common) {
    auto* errors = reinterpret_cast<JpegErrors*>(common->err);
    if (errors->manager.msg_code == JERR_FILE_WRITE)
        errors->writeErrno = errno ? errno : EIO;
    // The library's text is written into the buffer before the jump; the caller then reads it from
    // there.
    errors->manager.format_message(common, errors->text);
    std::longjmp(errors->jump, 1);
}

// A file that ends early would otherwise be filled with gray and taken as whole.
void onJpegMessage(j_common_ptr common, int level) {
    auto* errors = reinterpret_cast<JpegErrors*>(common->err);
    // Negative levels are warnings. Only the early end of data becomes an error; every other
    // message is dropped.
    if (level < 0 && errors->manager.msg_code == JWRN_JPEG_EOF) {
        std::snprintf(errors->text, sizeof errors->text, "the file is truncated: its image data ends early");
        std::longjmp(errors->jump, 1);
    }
}

void installErrors(JpegErrors& errors) {
    jpeg_std_error(&errors.manager);
    errors.manager.error_exit = onJpegError;
    errors.manager.emit_message = onJpegMessage;
}

// Checks what the header says before anything of its size is allocated.
bool acceptJpegHeader(const jpeg_decompress_struct& info, uint64_t fileBytes, std::string& error) {
    if (info.arith_code) {
        error = "arithmetic-coded JPEG images are not supported";
        return false;
    }
    if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
        error = "CMYK JPEG images are not supported; an RGB or gray image is needed";
        return false;
    }
    const int width = static_cast<int>(info.image_width), height = static_cast<int>(info.image_height);
    const uint64_t blocks = static_cast<uint64_t>((width + blockSide - 1) / blockSide) *
                            static_cast<uint64_t>((height + blockSide - 1) / blockSide);
    // The bound passed along is that each byte of data codes at most eight blocks. For example, a
    // 1000-byte file can hold no more than 8000 blocks.
    return acceptDeclaredSize(width, height, blocks, fileBytes, mostBlocksPerByte, error);
}

void readMetadata(jpeg_decompress_struct& info, Image& image) {
    JOCTET* profile = nullptr;
    unsigned int profileBytes = 0;
    // The profile is gathered from the APP2 markers saved in startDecoding. The library hands back
    // a malloc'd buffer, which is freed here once copied.
    if (jpeg_read_icc_profile(&info, &profile, &profileBytes)) {
        image.iccProfile.assign(reinterpret_cast<const char*>(profile), profileBytes);
        std::free(profile);
    }
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next) {
        // Only the first APP1 marker that carries the EXIF prefix is used. The prefix is stripped
        // so the block begins at its TIFF header; exifOrientation puts the prefix back for
        // libexif.
        if (marker->marker == JPEG_APP0 + 1 && marker->data_length > exifMarkerStartBytes &&
            std::memcmp(marker->data, exifMarkerStart, exifMarkerStartBytes) == 0) {
            image.exif.assign(reinterpret_cast<const char*>(marker->data) + exifMarkerStartBytes,
                              marker->data_length - exifMarkerStartBytes);
            image.orientation = exifOrientation(image.exif);
            return;
        }
    }
}

bool startDecoding(jpeg_decompress_struct& info, JpegErrors& errors, const InputFile& input, Image& description,
                   std::string& error) {
    // setjmp returns nonzero when a handler jumps back, which abandons whatever step below was
    // running.
    if (setjmp(errors.jump))
        return false;
    jpeg_stdio_src(&info, input.file);
    // Markers are kept only if asked for before jpeg_read_header. The length 0xFFFF keeps each
    // marker whole.
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_save_markers(&info, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    if (!acceptJpegHeader(info, input.bytes, error))
        return false;
    // Any image with more than one component is decoded to RGB, and a single component to gray;
    // CMYK was refused above.
    description.channels = info.num_components == 1 ? 1 : 3;
    info.out_color_space = description.channels == 1 ? JCS_GRAYSCALE : JCS_RGB;
    description.width = static_cast<int>(info.image_width);
    description.height = static_cast<int>(info.image_height);
    readMetadata(info, description);
    jpeg_start_decompress(&info);
    return true;
}

// The next row, and after the last one the end of the image.
bool decodeRow(jpeg_decompress_struct& info, JpegErrors& errors, JSAMPROW row) {
    if (setjmp(errors.jump))
        return false;
    jpeg_read_scanlines(&info, &row, 1);
    // Once the last scanline is read, decompression is finished here, so the end of the data is
    // checked with the last row.
    if (info.output_scanline == info.output_height)
        jpeg_finish_decompress(&info);
    return true;
}

class JpegReader : public RowReader {
public:
    JpegReader() {
        // jpeg_create_decompress reports through the error manager, so the manager is set before
        // it is called.
        info_.err = &errors_.manager;
        installErrors(errors_);
        jpeg_create_decompress(&info_);
    }
    ~JpegReader() override { jpeg_destroy_decompress(&info_); }

    bool open(const InputFile& input, std::string& error) {
        if (startDecoding(info_, errors_, input, description_, error))
            return true;
        // An error set by acceptJpegHeader stands; only when startDecoding set none is libjpeg's
        // text used.
        if (error.empty())
            error = failure();
        return false;
    }

private:
    std::string failure() const {
        // A truncated file keeps the message onJpegMessage wrote; any other failure gets the
        // prefix.
        return errors_.manager.msg_code == JWRN_JPEG_EOF ? std::string(errors_.text)
                                                         : std::string("not a readable JPEG file: ") + errors_.text;
    }

    bool readNextRow(uint8_t* row, int) override {
        if (decodeRow(info_, errors_, row))
            return true;
        error_ = failure();
        return false;
    }

    JpegErrors errors_;
    jpeg_decompress_struct info_{};
};

// The APP1 marker's data for the image's EXIF block; empty when there is none.
// A block too large for one marker has no place in a JPEG file: the
// orientation it says goes in a block of its own, so that the photo still
// shows upright.
std::string exifMarkerData(const Image& image) {
    std::string exif = image.exif;
    // Together with its six prefix bytes, the block must fit one marker's 65533 bytes, so an EXIF
    // block of 65528 bytes or more is dropped.
    if (exif.size() + exifMarkerStartBytes > largestMarkerData)
        exif.clear();
    // Orientation 1 needs no block, so only values above 1 get one made for them.
    if (exif.empty() && image.orientation > 1)
        exif = exifWithOrientation(image.orientation);
    if (exif.empty())
        return "";
    return std::string(exifMarkerStart, exifMarkerStartBytes) + exif;
}

bool startEncoding(jpeg_compress_struct& info, JpegErrors& errors, FILE* file, const Image& image, int quality,
                   const std::string& exifMarker) {
    if (setjmp(errors.jump))
        return false;
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = image.channels;
    info.in_color_space = image.channels == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    // TRUE limits the quantization tables to baseline values, each entry at most 255.
    jpeg_set_quality(&info, quality, TRUE);
    // Huffman tables are computed for this image instead of the standard ones, giving smaller
    // files.
    info.optimize_coding = TRUE;
    // Setting the first component to 1 x 1, like the others, means no colour subsampling, instead
    // of the 2 x 2 luma factors jpeg_set_defaults gives.
    if (quality >= fullColourQuality)
        info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 1;
    // EXIF wants its marker first, where JFIF would put its own
    info.write_JFIF_header = exifMarker.empty() ? TRUE : FALSE;
    // TRUE writes all tables. Extra markers may only be written after this call and before the
    // first scanline.
    jpeg_start_compress(&info, TRUE);
    if (!exifMarker.empty())
        jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(exifMarker.data()),
                          static_cast<unsigned int>(exifMarker.size()));
    if (!image.iccProfile.empty())
        jpeg_write_icc_profile(&info, reinterpret_cast<const JOCTET*>(image.iccProfile.data()),
                               static_cast<unsigned int>(image.iccProfile.size()));
    return true;
}

bool encodeRow(jpeg_compress_struct& info, JpegErrors& errors, const uint8_t* pixels) {
    if (setjmp(errors.jump))
        return false;
    // jpeg_write_scanlines takes a non-const row pointer, hence the cast.
    JSAMPROW row = const_cast<JSAMPROW>(pixels);
    jpeg_write_scanlines(&info, &row, 1);
    return true;
}

bool finishEncoding(jpeg_compress_struct& info, JpegErrors& errors) {
    if (setjmp(errors.jump))
        return false;
    // Writes the end-of-image marker and hands the remaining data to the FILE.
    jpeg_finish_compress(&info);
    return true;
}

class JpegWriter : public RowWriter {
public:
    JpegWriter() {
        info_.err = &errors_.manager;
        installErrors(errors_);
        jpeg_create_compress(&info_);
    }
    ~JpegWriter() override { jpeg_destroy_compress(&info_); }

    bool start(FILE* file, const Image& description, int quality) {
        // On failure, failed turns the recorded libjpeg text and write errno into error_ and gives
        // false.
        return startEncoding(info_, errors_, file, description, quality, exifMarkerData(description)) || failed();
    }
    bool writeRow(const uint8_t* row) override { return encodeRow(info_, errors_, row) || failed(); }
    bool finish() override { return finishEncoding(info_, errors_) || failed(); }

private:
    bool failed() {
        error_ = writeError(errors_.writeErrno, errors_.text, "libjpeg");
        return false;
    }

    JpegErrors errors_;
    jpeg_compress_struct info_{};
};

}  // namespace

std::unique_ptr<RowReader> openJpeg(const InputFile& input, std::string& error) {
    auto reader = std::make_unique<JpegReader>();
    if (!reader->open(input, error))
        return nullptr;
    return reader;
}

std::unique_ptr<RowWriter> startJpeg(FILE* file, const Image& description, int quality, std::string& error) {
    // Both checks run before any writer exists, so nothing reaches the file for an image that JPEG
    // cannot hold.
    if (description.channels == 4) {
        error = "a JPEG file cannot hold the alpha channel; write a .png, .tif or .pam file to keep it";
        return nullptr;
    }
    if (description.sampleBytes != 1) {
        error = "a JPEG file holds 8 bits a channel only; write a .png, .tif or .pam file to keep 16";
        return nullptr;
    }
    auto writer = std::make_unique<JpegWriter>();
    if (!writer->start(file, description, quality)) {
        error = writer->error();
        return nullptr;
    }
    return writer;
}
