#include "ImageFile.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "NetpbmFile.h"
#include "PngFile.h"

namespace {

const char pngSignature[] = "\x89PNG";

bool startsLikePng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char start[4] = {};
    in.read(start, sizeof start);
    return in.gcount() == 4 && std::equal(start, start + 4, pngSignature);
}

std::string lowerExtension(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return "";
    std::string extension = path.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

}  // namespace

bool readImage(const std::string& path, Image& image, std::string& error) {
    if (!std::ifstream(path, std::ios::binary)) {
        error = "cannot open " + path;
        return false;
    }
    const bool done = startsLikePng(path) ? readPng(path, image, error) : readNetpbm(path, image, error);
    if (!done)
        error = path + ": " + error;
    return done;
}

bool writeImage(const std::string& path, const Image& image, std::string& error) {
    const std::string extension = lowerExtension(path);
    bool done = false;
    if (extension == "png")
        done = writePng(path, image, error);
    else if (extension == "pam")
        done = writePam(path, image, error);
    else if (extension == "ppm")
        done = writePpm(path, image, error);
    else
        error = "the output name must end in .png, .pam or .ppm";
    if (!done)
        error = path + ": " + error;
    return done;
}
