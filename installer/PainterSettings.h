// Painter keeps its plug-in folder in a binary settings file: a marker byte
// 0x80, a length byte, the path's characters and a zero byte. Portable: the
// scan works on the file's bytes, which are outside input.
#pragma once

#include <cstddef>

// Longest stored path taken, in characters.
constexpr int painterPathLimit = 250;

// Copies the first well-formed drive path of the bytes into path (which holds
// painterPathLimit + 1 bytes) and returns true; false when there is none.
// A stored path is well-formed when its length byte equals the number of
// characters before its zero byte; a malformed one is passed over and the scan
// goes on after the bytes it read.
bool findPainterPath(const unsigned char* bytes, size_t size, char* path);
