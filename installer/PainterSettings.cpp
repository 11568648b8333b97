#include "installer/PainterSettings.h"

#include <cstring>

namespace {

bool isLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The last five bytes read end at i: 0x80, length, drive letter, ':', '\'.
bool startsPath(const unsigned char* bytes, size_t i) {
    return bytes[i - 4] == 0x80 && isLetter(bytes[i - 2]) && bytes[i - 1] == ':' && bytes[i] == '\\';
}

}  // namespace

bool findPainterPath(const unsigned char* bytes, size_t size, char* path) {
    size_t next = 4;  // index of the next byte to read, once five have been read
    while (next < size) {
        const size_t last = next++;
        if (!startsPath(bytes, last))
            continue;
        // read the path on up to its zero byte, the three bytes seen included
        size_t length = 3;
        bool terminated = false;
        while (next < size) {
            const unsigned char c = bytes[next++];
            if (c == 0) {
                terminated = true;
                break;
            }
            if (length == painterPathLimit)
                break;
            ++length;
        }
        if (terminated && length == bytes[last - 3]) {
            std::memcpy(path, bytes + last - 2, length);
            path[length] = '\0';
            return true;
        }
    }
    return false;
}
