/*
 * Tells a format two independent ways: by the name's extension, compared case-insensitively, or by
 * signature bytes at the start of the content. Neither function consults the other, so a name and
 * its content may give different answers. formatName and isNetpbm only describe a format already
 * found.
 */
#include "FileFormat.h"

#include <cctype>

namespace {

// compare with a count past the end compares only what exists, so input shorter than the signature
// never matches. Position 0 is valid even for an empty string.
bool startsWith(const std::string& bytes, const std::string& start) {
    return bytes.compare(0, start.size(), start) == 0;
}

}  // namespace

std::string lowerExtension(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of('/');
    // Only '/' separates folders here. A dot before the last slash belongs to a folder, so
    // "a.d/file" has no extension, while "photo.PNG" gives "png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return "";
    std::string extension = path.substr(dot + 1);
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

FileFormat formatOfName(const std::string& path) {
    const std::string extension = lowerExtension(path);
    if (extension == "png")
        return FileFormat::png;
    if (extension == "jpg" || extension == "jpeg")
        return FileFormat::jpeg;
    if (extension == "tif" || extension == "tiff")
        return FileFormat::tiff;
    if (extension == "pam")
        return FileFormat::pam;
    if (extension == "ppm")
        return FileFormat::ppm;
    if (extension == "pgm")
        return FileFormat::pgm;
    return FileFormat::unknown;
}

FileFormat formatOfContent(const std::string& firstBytes) {
    using namespace std::string_literals;
    // The signatures fit in formatSignatureBytes, 8, the PNG one exactly.
    if (startsWith(firstBytes, "\x89PNG\r\n\x1a\n"))
        return FileFormat::png;
    if (startsWith(firstBytes, "\xFF\xD8\xFF"))
        return FileFormat::jpeg;
    // The s suffix keeps the embedded zero bytes, which a plain literal converted to std::string
    // would stop at.
    if (startsWith(firstBytes, "II*\0"s) || startsWith(firstBytes, "MM\0*"s))
        return FileFormat::tiff;
    // The netpbm checks look at two bytes only, so any content starting "P5" is taken as PGM.
    if (startsWith(firstBytes, "P7"))
        return FileFormat::pam;
    if (startsWith(firstBytes, "P6"))
        return FileFormat::ppm;
    if (startsWith(firstBytes, "P5"))
        return FileFormat::pgm;
    return FileFormat::unknown;
}

const char* formatName(FileFormat format) {
    switch (format) {
    case FileFormat::png:
        return "PNG";
    case FileFormat::jpeg:
        return "JPEG";
    case FileFormat::tiff:
        return "TIFF";
    case FileFormat::pam:
        return "PAM";
    case FileFormat::ppm:
        return "PPM";
    case FileFormat::pgm:
        return "PGM";
    default:
        return "known image";
    }
}

bool isNetpbm(FileFormat format) {
    return format == FileFormat::pam || format == FileFormat::ppm || format == FileFormat::pgm;
}
