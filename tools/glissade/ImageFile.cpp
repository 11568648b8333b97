#include "ImageFile.h"

#include <sys/stat.h>

#include "AtomicFile.h"
#include "FileFormat.h"
#include "JpegFile.h"
#include "NetpbmFile.h"
#include "PngFile.h"
#include "TiffFile.h"

namespace {

std::string firstBytes(FILE* file) {
    char start[formatSignatureBytes] = {};
    const size_t got = std::fread(start, 1, sizeof start, file);
    std::rewind(file);
    return std::string(start, got);
}

// The reader for what the name asks for; a file of another kind is refused by name.
bool readKnownFormat(FileFormat format, const InputFile& input, Image& image, std::string& error) {
    const FileFormat content = formatOfContent(firstBytes(input.file));
    if (format == FileFormat::unknown)
        format = content;
    const bool matches = content == format || (isNetpbm(format) && isNetpbm(content));
    if (format != FileFormat::unknown && !matches) {
        error = std::string("not a ") + formatName(format) + " file: " +
                (content == FileFormat::unknown ? std::string("it does not start with the ") + formatName(format) +
                                                      " signature"
                                                : std::string("it holds a ") + formatName(content) + " image");
        return false;
    }
    switch (format) {
    case FileFormat::png:
        return readPng(input, image, error);
    case FileFormat::jpeg:
        return readJpeg(input, image, error);
    case FileFormat::tiff:
        return readTiff(input, image, error);
    default:
        return readNetpbm(input, image, error);
    }
}

bool writeFormat(FileFormat format, FILE* file, const Image& image, const WriteSettings& settings,
                 std::string& error) {
    switch (format) {
    case FileFormat::png: {
        PngCompression compression;
        compression.threads = settings.threads;
        return writePng(file, image, error, compression);
    }
    case FileFormat::jpeg:
        return writeJpeg(file, image, settings.jpegQuality, error);
    case FileFormat::tiff:
        return writeTiff(file, image, error);
    case FileFormat::pam:
        return writePam(file, image, error);
    case FileFormat::ppm:
        return writePpm(file, image, error);
    case FileFormat::pgm:
        return writePgm(file, image, error);
    default:
        return false;
    }
}

}  // namespace

bool readImage(const std::string& path, Image& image, std::string& error) {
    error.clear();
    InputFile input;
    input.file = std::fopen(path.c_str(), "rb");
    struct stat status {};
    if (!input.file || fstat(fileno(input.file), &status) != 0) {
        error = systemError("cannot open " + path);
        if (input.file)
            std::fclose(input.file);
        return false;
    }
    if (S_ISDIR(status.st_mode)) {
        error = "cannot open " + path + ": it is a folder";
        std::fclose(input.file);
        return false;
    }
    input.bytes = static_cast<uint64_t>(status.st_size);
    const bool done = readKnownFormat(formatOfName(path), input, image, error);
    std::fclose(input.file);
    if (!done)
        error = path + ": " + error;
    return done;
}

bool writableName(const std::string& path, std::string& error) {
    if (formatOfName(path) != FileFormat::unknown)
        return true;
    error = path + ": the output name must end in .jpg, .jpeg, .tif, .tiff, .pgm, .png, .pam or .ppm";
    return false;
}

bool writeImage(const std::string& path, const Image& image, std::string& error, const WriteSettings& settings) {
    error.clear();
    if (!writableName(path, error))
        return false;
    AtomicFile output;
    const bool done = output.open(path, error) &&
                      writeFormat(formatOfName(path), output.file(), image, settings, error) && output.commit(error);
    if (!done)
        error = path + ": " + error;
    return done;
}
