#include "ImageFile.h"

#include <sys/stat.h>

#include <new>

#include "AtomicFile.h"
#include "FileFormat.h"
#include "JpegFile.h"
#include "NetpbmFile.h"
#include "PngFile.h"
#include "ReadAhead.h"
#include "TiffFile.h"
#include "WriteBehind.h"

namespace {

std::string firstBytes(FILE* file) {
    char start[formatSignatureBytes] = {};
    const size_t got = std::fread(start, 1, sizeof start, file);
    std::rewind(file);
    return std::string(start, got);
}

}  // namespace

std::unique_ptr<RowReader> openKnownFormat(FileFormat format, FileFormat content, const InputFile& input,
                                           std::string& error) {
    if (format == FileFormat::unknown)
        format = content;
    const bool matches = content == format || (isNetpbm(format) && isNetpbm(content));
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
    reader->takeFile(file);
    // decoding a compressed file takes long enough to be worth a thread beside
    // the smoothing; netpbm rows are only copied
    if (use == ImageUse::rows && !isNetpbm(content))
        return readingAhead(std::move(reader));
    return reader;
}

bool ImageOutput::fail(const std::string& reason) {
    error_ = path_ + ": " + reason;
    rows_.reset();
    return false;
}

bool ImageOutput::open(const std::string& path, const Image& description, const WriteSettings& settings) {
    path_ = path;
    description_ = description;
    if (!writableName(path, error_))
        return false;
    std::string reason;
    if (!file_.open(path, reason))
        return fail(reason);
    const FileFormat format = formatOfName(path);
    rows_ = startFormat(format, file_.file(), description, settings, reason);
    if (!rows_)
        return fail(reason);
    // encoding a compressed file takes long enough to be worth a thread beside
    // the smoothing; netpbm rows are only copied
    if (!isNetpbm(format))
        rows_ = writingBehind(std::move(rows_), description);
    return true;
}

bool ImageOutput::writeRow(const uint8_t* row) {
    return (rows_ && rows_->writeRow(row)) || fail(rows_ ? rows_->error() : "cannot write: the file was not opened");
}

bool ImageOutput::commit() {
    if (!rows_)
        return fail("cannot write: the file was not opened");
    if (!rows_->finish())
        return fail(rows_->error());
    // the writer's library lets go of the file before it is put in place
    rows_.reset();
    std::string reason;
    return file_.commit(reason) || fail(reason);
}

bool readImage(const std::string& path, Image& image, std::string& error) {
    const std::unique_ptr<RowReader> reader = openImage(path, error);
    if (!reader)
        return false;
    const Image& description = reader->description();
    if (!allocateImage(image, description.width, description.height, description.channels, error,
                       description.sampleBytes)) {
        error = path + ": " + error;
        return false;
    }
    image.iccProfile = description.iccProfile;
    image.exif = description.exif;
    image.orientation = description.orientation;
    for (int y = 0; y < image.height; ++y) {
        if (!reader->readRow(image.pixels.data() + static_cast<size_t>(y) * image.rowBytes())) {
            error = path + ": " + reader->error();
            return false;
        }
    }
    return true;
}

bool writableName(const std::string& path, std::string& error) {
    if (formatOfName(path) != FileFormat::unknown)
        return true;
    error = path + ": the output name must end in .jpg, .jpeg, .tif, .tiff, .pgm, .png, .pam or .ppm";
    return false;
}

bool writeImage(const std::string& path, const Image& image, std::string& error, const WriteSettings& settings) {
    ImageOutput output;
    bool done = output.open(path, image, settings);
    for (int y = 0; done && y < image.height; ++y)
        done = output.writeRow(image.pixels.data() + static_cast<size_t>(y) * image.rowBytes());
    done = done && output.commit();
    if (!done)
        error = output.error();
    return done;
}
