// The native build's side of ImageFile.h: a file's format told by its name or
// first bytes, and its reading or writing handed to that format's codec.
#include "LibraryCodecs_posix.h"

#include <sys/stat.h>

#include <new>

#include "AtomicFile.h"
#include "FileFormat.h"
#include "ImageFile.h"
#include "JpegFile.h"
#include "NetpbmFile.h"
#include "PngFile.h"
#include "ReadAhead.h"
#include "TiffFile.h"
#include "WriteBehind.h"

namespace {

// Reads up to formatSignatureBytes from the start so the format can be told by content, then
// rewinds so the codec later reads the file from its first byte; a shorter file gives only the
// bytes it has.
std::string firstBytes(FILE* file) {
    char start[formatSignatureBytes] = {};
    const size_t got = std::fread(start, 1, sizeof start, file);
    std::rewind(file);
    return std::string(start, got);
}

}  // namespace

std::unique_ptr<RowReader> openKnownFormat(FileFormat format, FileFormat content, const InputFile& input,
                                           std::string& error) {
    // A name that tells no format takes the content's; when both are unknown the switch below
    // falls to openNetpbm, whose own header check then gives the error.
    if (format == FileFormat::unknown)
        format = content;
    // The three netpbm kinds count as one because openNetpbm reads any of them by its magic, so a
    // .ppm name over PGM content is accepted.
    const bool matches = content == format || (isNetpbm(format) && isNetpbm(content));
    // The refusal names both kinds: a PNG name over JPEG content says it holds a JPEG image, while
    // content of no known kind says the named signature is missing.
    if (format != FileFormat::unknown && !matches) {
        error = std::string("not a ") + formatName(format) + " file: " +
                (content == FileFormat::unknown
                     ? std::string("it does not start with the ") + formatName(format) + " signature"
                     : std::string("it holds a ") + formatName(content) + " image");
        return nullptr;
    }
    switch (format) {
    case FileFormat::png:
        return openPng(input, error);
    case FileFormat::jpeg:
        return openJpeg(input, error);
    case FileFormat::tiff:
        return openTiff(input, error);
    default:
        return openNetpbm(input, error);
    }
}

std::unique_ptr<RowWriter> startFormat(FileFormat format, FILE* file, const Image& description,
                                       const WriteSettings& settings, std::string& error) {
    switch (format) {
    case FileFormat::png:
        return startPng(file, description, error);
    case FileFormat::jpeg:
        return startJpeg(file, description, settings.jpegQuality, error);
    case FileFormat::tiff:
        return startTiff(file, description, error);
    case FileFormat::pam:
    case FileFormat::ppm:
    case FileFormat::pgm:
        return startNetpbm(file, format, description, error);
    default:
        return nullptr;
    }
}

std::unique_ptr<RowReader> openImage(const std::string& path, std::string& error, ImageUse use) {
    error.clear();
    FILE* file = std::fopen(path.c_str(), "rb");
    struct stat status {};
    // fstat supplies the size handed to the codecs and the file's mode; fopen can succeed on a
    // folder, which is why the S_ISDIR test follows.
    if (!file || fstat(fileno(file), &status) != 0) {
        error = systemError("cannot open " + path);
        if (file)
            std::fclose(file);
        return nullptr;
    }
    if (S_ISDIR(status.st_mode)) {
        error = "cannot open " + path + ": it is a folder";
        std::fclose(file);
        return nullptr;
    }
    const InputFile input{file, static_cast<uint64_t>(status.st_size)};
    const FileFormat content = formatOfContent(firstBytes(file));
    std::unique_ptr<RowReader> reader;
    // An allocation failure inside a codec's opening becomes a message instead of leaving the
    // function, and the file is then closed below like any other failure.
    try {
        reader = openKnownFormat(formatOfName(path), content, input, error);
    } catch (const std::bad_alloc&) {
        error = "not enough memory to read the file";
    }
    if (!reader) {
        std::fclose(file);
        error = path + ": " + error;
        return nullptr;
    }
    // From here the reader owns the file, so this path does not close it.
    reader->takeFile(file);
    // decoding a compressed file takes long enough to be worth a thread beside
    // the smoothing; netpbm rows are only copied
    if (use == ImageUse::rows && !isNetpbm(content))
        return readingAhead(std::move(reader));
    return reader;
}

// Only the extension decides: a name formatOfName cannot place is refused before anything is
// written.
bool writableName(const std::string& path, std::string& error) {
    if (formatOfName(path) != FileFormat::unknown)
        return true;
    error = path + ": the output name must end in .jpg, .jpeg, .tif, .tiff, .pgm, .png, .pam or .ppm";
    return false;
}

std::unique_ptr<RowWriter> startWriting(const std::string& path, FILE* file, const Image& description,
                                        const WriteSettings& settings, std::string& error) {
    const FileFormat format = formatOfName(path);
    std::unique_ptr<RowWriter> rows = startFormat(format, file, description, settings, error);
    // encoding a compressed file takes long enough to be worth a thread beside
    // the smoothing; netpbm rows are only copied
    if (rows && !isNetpbm(format))
        rows = writingBehind(std::move(rows), description);
    return rows;
}

// Every format but JPEG can carry 16-bit samples, so a 16-bit input keeps its depth for those
// outputs.
bool holdsSixteenBits(const std::string& path) {
    return formatOfName(path) != FileFormat::jpeg;
}

// The three strings fill FormatHelp in order: the IN/OUT lines, the mask formats named after
// --mask, and closing notes, empty here.
FormatHelp formatHelp() {
    return {
        "  IN      an RGB or RGBA image: .jpg, .tif, .png, .pam or .ppm; 8 or 16 bits\n"
        "          a channel (JPEG: 8)\n"
        "  OUT     the smoothed image; its type follows the extension: .jpg/.jpeg,\n"
        "          .tif/.tiff, .png, .pam or .ppm; 16 bits a channel from a 16-bit\n"
        "          input, except JPEG, which is always written with 8\n",
        "PNG, TIFF, PAM or PGM", ""};
}
