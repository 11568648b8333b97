// Reading and writing an image whatever its file type: PNG, JPEG, TIFF, PAM,
// PPM or PGM, told by the name's extension (by the first bytes when the name
// has none the tool knows). Every write is atomic.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "Image.h"

// An input file, opened, with its size.
struct InputFile {
    FILE* file = nullptr;
    uint64_t bytes = 0;
};

struct WriteSettings {
    // JPEG quality, 1 to 100.
    int jpegQuality = 95;
    // threads that may compress at once; 0: one a core
    int threads = 0;
};

bool readImage(const std::string& path, Image& image, std::string& error);
// Says why no image can be written under this name, before any work is done for it.
bool writableName(const std::string& path, std::string& error);
bool writeImage(const std::string& path, const Image& image, std::string& error,
                const WriteSettings& settings = WriteSettings());
