// Which image format a file name asks for, and which one a file's first bytes show.
#pragma once

#include <string>

enum class FileFormat { unknown, png, jpeg, tiff, pam, ppm, pgm };

// The name's extension in lower case, without its dot; empty when it has none.
std::string lowerExtension(const std::string& path);
FileFormat formatOfName(const std::string& path);
FileFormat formatOfContent(const std::string& firstBytes);
// "PNG", "JPEG", ...
const char* formatName(FileFormat format);
bool isNetpbm(FileFormat format);

// How many first bytes formatOfContent looks at.
constexpr size_t formatSignatureBytes = 8;
