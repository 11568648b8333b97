/*
 * Builds the bytes of a whole image file, in memory, in the format that a file name selects. For
 * PNG, compressedRows filters and deflates every row in one stream, and pngFile wraps that stream
 * with libpng, writing it as hand-made IDAT chunks. JPEG and TIFF are encoded by libjpeg and
 * libtiff into a file in a scratch folder, and contentOf reads that file back. Any other format
 * gets a netpbm text header followed by the raw pixels. When an image has an orientation above 1
 * but no Exif, PNG and JPEG get a synthesized Exif block.
 */
#include "WholeImageWriters.h"

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <sstream>
#include <vector>

#include "ExifOrientation.h"
#include "FileFormat.h"
#include "ScratchFolder.h"

namespace {

// PNG: every row "up"-filtered, the whole image deflated at once as raw
// blocks under a zlib header and checksum of its own making, as the writer
// that compressed a whole image did on one thread.
std::string compressedRows(const Image& image) {
    // Each output row is one filter byte followed by rowBytes differences from the row above,
    // wrapping modulo 256. Row 0 subtracts 0, so its bytes stay as they are.
    const size_t rowBytes = image.rowBytes();
    std::vector<uint8_t> rows;
    for (int y = 0; y < image.height; ++y) {
        // Filter type 2 is PNG's Up filter.
        rows.push_back(2);
        for (size_t i = 0; i < rowBytes; ++i)
            rows.push_back(static_cast<uint8_t>(image.pixels[y * rowBytes + i] -
                                                (y > 0 ? image.pixels[(y - 1) * rowBytes + i] : 0)));
    }
    z_stream stream{};
    // Level 1 with the Z_RLE strategy. Window bits of -15 give raw deflate with no zlib wrapper,
    // so the two header bytes below and the Adler-32 trailer are added by hand.
    deflateInit2(&stream, 1, Z_DEFLATED, -15, 8, Z_RLE);
    std::vector<Bytef> piece(256 * 1024);
    std::string packed = "\x78\x01";
    stream.next_in = rows.data();
    stream.avail_in = static_cast<uInt>(rows.size());
    int result = Z_OK;
    // Z_FINISH is called repeatedly with a 256 KiB output buffer. The loop stops once deflate
    // returns something other than Z_OK (Z_STREAM_END when done), or when no input is left and the
    // last buffer was not filled.
    do {
        stream.next_out = piece.data();
        stream.avail_out = static_cast<uInt>(piece.size());
        result = deflate(&stream, Z_FINISH);
        packed.append(reinterpret_cast<const char*>(piece.data()), piece.size() - stream.avail_out);
    } while (result == Z_OK && (stream.avail_in > 0 || stream.avail_out == 0));
    deflateEnd(&stream);
    // The Adler-32 checksum covers the filtered rows, the same bytes that were deflated, and is
    // appended big-endian.
    const uLong checksum = adler32_z(1, rows.data(), rows.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        packed += static_cast<char>(checksum >> shift & 0xFF);
    return packed;
}

// libpng's write callback appends to the std::string that was registered as the io pointer.
void appendToString(png_structp png, png_bytep data, size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void noFlush(png_structp) {}

std::string pngFile(const Image& image) {
    const std::string pixelData = compressedRows(image);
    const std::string exif =
        image.exif.empty() && image.orientation > 1 ? exifWithOrientation(image.orientation) : image.exif;
    std::string file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng longjmps here on any error, and the writer then returns an empty string.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return "";
    }
    png_set_write_fn(png, &file, appendToString, noFlush);
    // One channel maps to gray and three to RGB. Every other count, for example 2, is declared as
    // RGBA.
    const int colorType = image.channels == 1   ? PNG_COLOR_TYPE_GRAY
                          : image.channels == 3 ? PNG_COLOR_TYPE_RGB
                                                : PNG_COLOR_TYPE_RGB_ALPHA;
    png_set_IHDR(png, info, image.width, image.height, 8, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!image.iccProfile.empty())
        png_set_iCCP(png, info, "ICC profile", PNG_COMPRESSION_TYPE_BASE,
                     reinterpret_cast<png_const_bytep>(image.iccProfile.data()),
                     static_cast<png_uint_32>(image.iccProfile.size()));
    if (!exif.empty())
        png_set_eXIf_1(png, info, static_cast<png_uint_32>(exif.size()),
                       reinterpret_cast<png_bytep>(const_cast<char*>(exif.data())));
    png_write_info(png, info);
    const size_t idatBytes = 256 * 1024;
    // png_write_chunk emits the precompressed stream as it is, in chunks of at most 256 KiB. For
    // example, 600 KiB of data becomes chunks of 256, 256 and 88 KiB.
    for (size_t at = 0; at < pixelData.size(); at += idatBytes)
        png_write_chunk(png, reinterpret_cast<png_const_bytep>("IDAT"),
                        reinterpret_cast<png_const_bytep>(pixelData.data()) + at,
                        std::min(idatBytes, pixelData.size() - at));
    // IEND is written as a raw chunk, since png_write_end is never called.
    png_write_chunk(png, reinterpret_cast<png_const_bytep>("IEND"), nullptr, 0);
    png_destroy_write_struct(&png, &info);
    return file;
}

// JPEG, TIFF and netpbm files go through a scratch file.
std::string contentOf(const std::string& path) {
    std::string bytes;
    // A file that cannot be opened yields an empty string.
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return "";
    char buffer[65536];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        bytes.append(buffer, got);
    std::fclose(file);
    return bytes;
}

std::string jpegFile(const Image& image, int quality, const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "wb");
    jpeg_compress_struct info{};
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = image.channels;
    info.in_color_space = image.channels == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    // Passing TRUE as force_baseline limits the quantization tables to 8-bit values.
    jpeg_set_quality(&info, quality, TRUE);
    info.optimize_coding = TRUE;
    // jpeg_set_defaults gives luma 2x2 sampling. Setting it to 1x1 here turns off chroma
    // subsampling for quality 90 and above.
    if (quality >= 90)
        info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 1;
    const std::string exif =
        image.exif.empty() && image.orientation > 1 ? exifWithOrientation(image.orientation) : image.exif;
    // The APP1 payload begins with the six bytes "Exif" and two NULs. The length argument keeps
    // those NULs, which a plain C string would cut off.
    const std::string marker = exif.empty() ? "" : std::string("Exif\0\0", 6) + exif;
    // When Exif is present, the JFIF APP0 header is left out.
    info.write_JFIF_header = marker.empty() ? TRUE : FALSE;
    // Markers can only be written between jpeg_start_compress and the first scanline, which is why
    // this order is needed.
    jpeg_start_compress(&info, TRUE);
    if (!marker.empty())
        jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(marker.data()),
                          static_cast<unsigned int>(marker.size()));
    if (!image.iccProfile.empty())
        jpeg_write_icc_profile(&info, reinterpret_cast<const JOCTET*>(image.iccProfile.data()),
                               static_cast<unsigned int>(image.iccProfile.size()));
    while (info.next_scanline < info.image_height) {
        // next_scanline gives the row's index: the row starts next_scanline × rowBytes bytes into
        // pixels.
        JSAMPROW row = const_cast<JSAMPROW>(image.pixels.data() + info.next_scanline * image.rowBytes());
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
    return contentOf(path);
}

std::string tiffFile(const Image& image, const std::string& path) {
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(image.width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(image.height));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, static_cast<uint16_t>(image.channels));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, static_cast<uint16_t>(8));
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, image.channels == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    // The deflate level is 1, and the horizontal predictor is applied before compression.
    TIFFSetField(tiff, TIFFTAG_ZIPQUALITY, 1);
    TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    // A requested size of 0 lets libtiff choose its default number of rows per strip.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    // A fourth channel is declared as unassociated alpha.
    if (image.channels == 4) {
        const uint16_t alpha = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &alpha);
    }
    // Unlike PNG and JPEG, TIFF records any orientation of 1 or more as a tag.
    if (image.orientation >= 1)
        TIFFSetField(tiff, TIFFTAG_ORIENTATION, static_cast<uint16_t>(image.orientation));
    if (!image.iccProfile.empty())
        TIFFSetField(tiff, TIFFTAG_ICCPROFILE, static_cast<uint32_t>(image.iccProfile.size()), image.iccProfile.data());
    std::vector<uint8_t> row(image.rowBytes());
    for (int y = 0; y < image.height; ++y) {
        // TIFFWriteScanline takes a non-const buffer, so each row is copied out of the const image
        // first.
        std::copy_n(image.pixels.data() + static_cast<size_t>(y) * image.rowBytes(), row.size(), row.data());
        TIFFWriteScanline(tiff, row.data(), static_cast<uint32_t>(y), 0);
    }
    // Closing flushes the file, so contentOf reads it complete.
    TIFFClose(tiff);
    return contentOf(path);
}

std::string netpbmFile(FileFormat format, const Image& image) {
    std::ostringstream header;
    // PAM writes its own tuple type. Otherwise ppm gets P6, and every other format gets P5.
    if (format == FileFormat::pam)
        header << "P7\nWIDTH " << image.width << "\nHEIGHT " << image.height << "\nDEPTH " << image.channels
               << "\nMAXVAL 255\nTUPLTYPE "
               << (image.channels == 1   ? "GRAYSCALE"
                   : image.channels == 3 ? "RGB"
                                         : "RGB_ALPHA")
               << "\nENDHDR\n";
    else
        header << (format == FileFormat::ppm ? "P6\n" : "P5\n") << image.width << " " << image.height << "\n255\n";
    // The header is followed by the pixels unchanged, with a maxval of 255.
    return header.str() + std::string(image.pixels.begin(), image.pixels.end());
}

}  // namespace

std::string wholeImageFile(const std::string& name, const Image& image, int jpegQuality) {
    // Only the name picks the format. Anything that is not png, jpeg or tiff is written as netpbm.
    const FileFormat format = formatOfName(name);
    if (format == FileFormat::png)
        return pngFile(image);
    if (format == FileFormat::jpeg || format == FileFormat::tiff) {
        // The return expression reads the file before scratch is destroyed at the end of this
        // block.
        ScratchFolder scratch;
        return format == FileFormat::jpeg ? jpegFile(image, jpegQuality, scratch.file(name))
                                          : tiffFile(image, scratch.file(name));
    }
    return netpbmFile(format, image);
}
