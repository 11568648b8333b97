// Reading and writing an image whatever its file type, told by the name's
// extension: what every build of the tool offers. The native build reads and
// writes PNG, JPEG, TIFF, PAM, PPM or PGM through its library codecs
// (LibraryCodecs_posix.h), the Windows build PNG, JPEG, TIFF and BMP through
// the system's imaging component (Wic*_win.cpp). Files are read and written a
// row at a time; every write is atomic.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "AtomicFile.h"
#include "FileFormat.h"
#include "Image.h"
#include "ImageRows.h"

struct WriteSettings {
    // JPEG quality, 1 to 100.
    int jpegQuality = 95;
};

// What a caller wants of an opened file: its rows, which a compressed file
// decodes ahead on a thread of its own, or only its header.
enum class ImageUse { rows, headerOnly };

// Opens the file and reads and checks its header; the reader's errors do not
// name the file, `error` does.
std::unique_ptr<RowReader> openImage(const std::string& path, std::string& error, ImageUse use = ImageUse::rows);

// The build's writer of the file type `path` asks for, its header written to `file`.
std::unique_ptr<RowWriter> startWriting(const std::string& path, FILE* file, const Image& description,
                                        const WriteSettings& settings, std::string& error);
// False for file types that hold 8 bits a channel only (JPEG).
bool holdsSixteenBits(const std::string& path);

// The lines of the --help text that name the build's file types.
struct FormatHelp {
    // the IN and OUT lines
    const char* files;
    // the file types a mask may be
    const char* masks;
    // what follows the options, if anything
    const char* notes;
};
FormatHelp formatHelp();

// An image file written a row at a time under a temporary name in its folder,
// and put in place under its own name only once complete: a write that fails
// or is given up leaves no file, and an older file of that name as it was.
class ImageOutput {
public:
    // Writes the header for an image like `description` (its size, channels
    // and metadata; its pixels are not used).
    bool open(const std::string& path, const Image& description, const WriteSettings& settings);
    bool writeRow(const uint8_t* row);
    // The image the file was opened for: its rows are rowBytes() of it.
    const Image& description() const { return description_; }
    // Writes what follows the rows and puts the file in place.
    bool commit();
    // What failed, after the file's name.
    const std::string& error() const { return error_; }

private:
    bool fail(const std::string& reason);

    std::string path_;
    AtomicFile file_;
    std::unique_ptr<RowWriter> rows_;
    Image description_;
    std::string error_;
};

bool readImage(const std::string& path, Image& image, std::string& error);
// Says why no image can be written under this name, before any work is done for it.
bool writableName(const std::string& path, std::string& error);
bool writeImage(const std::string& path, const Image& image, std::string& error,
                const WriteSettings& settings = WriteSettings());
