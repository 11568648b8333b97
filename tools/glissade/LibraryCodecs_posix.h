// The native build's codecs: Debian's libpng, libjpeg and libtiff, and the
// tool's own netpbm files, each chosen by the file's format.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "FileFormat.h"
#include "Image.h"
#include "ImageFile.h"
#include "ImageRows.h"

// An input file, opened, with its size.
struct InputFile {
    FILE* file = nullptr;
    uint64_t bytes = 0;
};

// The reader for a file of `format`, which the name asks for (unknown: take
// what the content shows), whose first bytes show `content`; a file whose
// content is of another kind is refused by name.
std::unique_ptr<RowReader> openKnownFormat(FileFormat format, FileFormat content, const InputFile& input,
                                           std::string& error);
// The writer of a file of `format`, its header written to `file`.
std::unique_ptr<RowWriter> startFormat(FileFormat format, FILE* file, const Image& description,
                                       const WriteSettings& settings, std::string& error);
