#include "skin/DisplayName.h"

#include <cstring>

#include "skin/AsciiLetters.h"

namespace {

// Drops count characters at position i; the rest of the text moves left.
void removeAt(char* name, int i, int count) {
    std::memmove(name + i, name + i + count, std::strlen(name + i + count) + 1);
}

}  // namespace

char* displayNameFromResourceName(char* name) {
    for (char* p = name; *p; ++p)
        *p = toAsciiLower(*p);
    name[0] = toAsciiUpper(name[0]);

    // the length is taken again at every step, since characters may go away
    for (int i = 0; i < static_cast<int>(std::strlen(name)) - 1; ++i) {
        if (name[i] == '_') {
            // a double underscore joins two words and capitalises the second
            if (name[i + 1] == '_') {
                removeAt(name, i, 2);
                if (name[i] == '\0')
                    break;
                name[i] = toAsciiUpper(name[i]);
            }
            if (name[i] == '_')
                name[i] = ' ';
        }
        if (name[i] == ':') {
            removeAt(name, i, 1);
            continue;
        }
        const char c = name[i];
        // words start after anything but a letter; the period and the 8 keep
        // an extension such as .8bf in lower case
        if (!isAsciiLetter(c) && c != '\'' && c != '.' && c != '8')
            name[i + 1] = toAsciiUpper(name[i + 1]);
    }
    return name;
}

int folderPartLength(const char* path) {
    const int length = static_cast<int>(std::strlen(path));
    for (int i = length - 1; i >= 1; --i)
        if (path[i] == '\\')
            return i + 1;
    return length;
}
