// What the command-line tool's image readers must do with any file: refuse it
// with a reason, or describe an image the tool can hold and give its rows one
// by one, each into a buffer of exactly one row, until the rows end or a row
// cannot be read, which again comes with a reason.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tests/fuzz/FuzzChecks.h"
#include "tools/glissade/LibraryCodecs_posix.h"
#include "tools/glissade/ReadAhead.h"

// Bytes as a file in memory, read or written through a stream as a real file
// is; libtiff takes its descriptor.
class MemoryFile {
public:
    MemoryFile(const uint8_t* data, size_t size, const char* mode = "rb") {
        const int descriptor = memfd_create("fuzz input", MFD_CLOEXEC);
        fuzzCheck(descriptor >= 0, "a file in memory");
        for (size_t written = 0; written < size;) {
            const ssize_t now = write(descriptor, data + written, size - written);
            fuzzCheck(now > 0, "the input written to the file in memory");
            written += static_cast<size_t>(now);
        }
        lseek(descriptor, 0, SEEK_SET);
        file_ = fdopen(descriptor, mode);
        fuzzCheck(file_ != nullptr, "a stream on the file in memory");
    }
    ~MemoryFile() { std::fclose(file_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    FILE* file() const { return file_; }
    uint64_t bytes() const {
        const off_t end = lseek(fileno(file_), 0, SEEK_END);
        return end < 0 ? 0 : static_cast<uint64_t>(end);
    }
    // From the start, as it stands now.
    InputFile input() const {
        std::fflush(file_);
        const InputFile input{file_, bytes()};
        std::rewind(file_);
        return input;
    }

private:
    FILE* file_ = nullptr;
};

inline void checkDescribed(const RowReader* reader, const std::string& error) {
    if (!reader) {
        fuzzCheck(!error.empty(), "a file refused with a reason");
        return;
    }
    const Image& image = reader->description();
    fuzzCheck(image.width >= 1 && image.width <= maxImageSide && image.height >= 1 && image.height <= maxImageSide,
              "an image of a size the tool holds");
    fuzzCheck(image.channels == 1 || image.channels == 3 || image.channels == 4, "gray, RGB or RGBA");
    fuzzCheck(image.sampleBytes == 1 || image.sampleBytes == 2, "8-bit or 16-bit samples");
    fuzzCheck(image.orientation >= 0 && image.orientation <= 8, "an orientation of 0 to 8");
    fuzzCheck(image.pixels.empty(), "no pixels held by the description");
}

// Reads up to `rowsWanted` rows; a reader given up on early, which a
// reader that decodes ahead must stop and clean up after, is part of the test.
inline void readRows(RowReader& reader, int rowsWanted) {
    const Image& image = reader.description();
    std::vector<uint8_t> row(static_cast<size_t>(image.rowBytes()));
    const int rows = rowsWanted < image.height ? rowsWanted : image.height;
    for (int y = 0; y < rows; ++y) {
        if (!reader.readRow(row.data())) {
            fuzzCheck(!reader.error().empty(), "a row that cannot be read comes with a reason");
            return;
        }
    }
    if (rows == image.height)
        fuzzCheck(!reader.readRow(row.data()) && !reader.error().empty(), "no row after the last");
}

using ImageOpener = std::unique_ptr<RowReader> (*)(const InputFile&, std::string&);

// Opens the input with `open` and reads its rows, through a thread that
// decodes ahead where the tool uses one. One input in four is given up on
// halfway.
inline void fuzzImageReader(const uint8_t* data, size_t size, ImageOpener open, bool decodedAhead) {
    const MemoryFile file(data, size);
    std::string error;
    std::unique_ptr<RowReader> reader = open(file.input(), error);
    checkDescribed(reader.get(), error);
    if (!reader)
        return;
    if (decodedAhead)
        reader = readingAhead(std::move(reader));
    const int height = reader->description().height;
    readRows(*reader, size % 4 == 3 ? height / 2 : height);
}
