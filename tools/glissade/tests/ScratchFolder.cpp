#include "ScratchFolder.h"

#include <stdlib.h>

#include <fstream>
#include <random>
#include <stdexcept>

ScratchFolder::ScratchFolder() {
    // the system names a new folder each time
    std::string pattern = (std::filesystem::temp_directory_path() / "glissade-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a scratch folder in " + pattern);
    folder = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

std::string ScratchFolder::writeBytes(const std::string& name, const std::string& bytes) const {
    const std::string path = file(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

Image noiseImage(int width, int height, int channels, unsigned seed) {
    Image image;
    image.width = width;
    image.height = height;
    image.channels = channels;
    image.pixels.resize(static_cast<size_t>(width) * height * channels);
    std::mt19937 random(seed);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        const size_t x = (i / channels) % width;
        image.pixels[i] = static_cast<uint8_t>((x < static_cast<size_t>(width) / 2 ? 60 : 180) + random() % 50);
    }
    return image;
}
