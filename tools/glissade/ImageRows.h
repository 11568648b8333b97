// An image file read or written a row at a time, top to bottom, so that a
// whole image need never be held: the header is taken in or written first,
// then the rows follow one by one.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "Image.h"

// Rows read from a file whose header has been read and checked.
class RowReader {
public:
    RowReader() = default;
    virtual ~RowReader();
    RowReader(const RowReader&) = delete;
    RowReader& operator=(const RowReader&) = delete;

    // The image's size, channels and metadata; its pixels are not held.
    const Image& description() const { return description_; }
    // Reads the next row, rowBytes() bytes, into `row`; what follows the last
    // row in the file (checksums) is checked with it. False when the file
    // ends early or is broken: error() says why.
    bool readRow(uint8_t* row);
    const std::string& error() const { return error_; }

    // The reader closes `file` when it is done.
    void takeFile(FILE* file) { file_ = file; }

protected:
    virtual bool readNextRow(uint8_t* row, int y) = 0;

    Image description_;
    std::string error_;

private:
    FILE* file_ = nullptr;
    int nextRow_ = 0;
};

// Rows written to a file whose header has been written.
class RowWriter {
public:
    RowWriter() = default;
    virtual ~RowWriter() = default;
    RowWriter(const RowWriter&) = delete;
    RowWriter& operator=(const RowWriter&) = delete;

    // Writes the next row, rowBytes() bytes of the image described at the start.
    virtual bool writeRow(const uint8_t* row) = 0;
    // Writes what follows the last row.
    virtual bool finish() = 0;
    const std::string& error() const { return error_; }

protected:
    std::string error_;
};
