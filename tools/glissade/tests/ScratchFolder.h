// A folder of its own for each test's files, removed afterwards; and images to put in it.
#pragma once

#include <filesystem>
#include <string>

#include "Image.h"

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string file(const std::string& name) const { return (folder / name).string(); }
    std::string path() const { return folder.string(); }
    // Writes raw bytes, for files no writer would make.
    std::string writeBytes(const std::string& name, const std::string& bytes) const;

private:
    std::filesystem::path folder;
};

// An image of noise with a few steps in it.
Image noiseImage(int width, int height, int channels, unsigned seed);
// A small but valid ICC display profile, as libpng checks one.
std::string smallIccProfile();
