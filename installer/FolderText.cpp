/*
 * In-place helpers on caller-owned byte strings, comparing and changing case of ASCII letters
 * only, that turn registry data and commands into folder paths. None allocates; functions that
 * lengthen a string take its buffer size and refuse rather than overrun.
 */
#include "installer/FolderText.h"

#include <cstring>
#include <initializer_list>

#include "skin/AsciiLetters.h"

namespace {

// The length a text not starting with a letter is cut to before its leading non-letters are
// dropped.
constexpr size_t nonLetterCut = 390;

}  // namespace

void removeLeadingNonLetters(char* text) {
    if (isAsciiLetter(text[0]))
        return;
    if (std::strlen(text) > nonLetterCut)
        text[nonLetterCut] = '\0';
    size_t first = 0;
    while (text[first] && !isAsciiLetter(text[first]))
        ++first;
    // The ranges overlap, so memmove; the +1 carries the terminating zero.
    std::memmove(text, text + first, std::strlen(text + first) + 1);
}

bool isDrivePath(const char* text) {
    // text[0] is checked first, so an empty string is not read beyond its terminator.
    return text[0] != '\0' && text[1] == ':';
}

void lowerCaseAscii(char* text) {
    for (; *text; ++text)
        *text = toAsciiLower(*text);
}

void capitaliseFolder(char* text) {
    if (!text[0])
        return;
    text[0] = toAsciiUpper(text[0]);
    // Each case follows the character before it: "c:\program files\" gives "C:\Program Files\", as
    // ':', '\' and ' ' are non-letters.
    for (size_t i = 1; text[i]; ++i)
        text[i] = isAsciiLetter(text[i - 1]) ? toAsciiLower(text[i]) : toAsciiUpper(text[i]);
}

// Only the first "oakh" counts, and only right after a backslash: "c:\tools\oakhurst\x\" becomes
// "c:\tools\".
void cutAtMakerFolder(char* lowerText) {
    char* maker = std::strstr(lowerText, "oakh");
    if (maker && maker > lowerText && maker[-1] == '\\')
        *maker = '\0';
}

bool containsIgnoringCase(const char* text, const char* part) {
    const size_t partLength = std::strlen(part);
    // Every start position is tried, the terminator's included, so an empty part always matches
    // and the loop ends once the terminator has been tried.
    for (const char* start = text;; ++start) {
        size_t matched = 0;
        while (matched < partLength && start[matched] && toAsciiLower(start[matched]) == toAsciiLower(part[matched]))
            ++matched;
        if (matched == partLength)
            return true;
        if (!*start)
            return false;
    }
}

bool appendFolderName(char* folder, size_t size, const char* name) {
    const size_t length = std::strlen(folder);
    // An empty folder also takes a separator: "" with name "a" gives "\a".
    const bool needsSeparator = length == 0 || folder[length - 1] != '\\';
    const size_t total = length + (needsSeparator ? 1 : 0) + std::strlen(name);
    // Example: "C:\A" with name "" needs 4 + 1 + 0 = 5 characters and the terminator, so size must
    // be at least 6.
    if (total + 1 > size)
        return false;
    if (needsSeparator)
        std::strcat(folder, "\\");
    std::strcat(folder, name);
    return true;
}

bool folderOfCommand(char* text) {
    // a backslash in the first or the last place is not a folder separator
    for (int i = static_cast<int>(std::strlen(text)) - 2; i >= 1; --i) {
        // Scanning from the end, the last backslash in range wins; the text after it is cut off.
        if (text[i] == '\\') {
            text[i + 1] = '\0';
            break;
        }
    }
    removeLeadingNonLetters(text);
    return isDrivePath(text);
}

bool isFolderValue(const char* keyPath, const char* valueName, const char* data, const char* pattern) {
    if (!isDrivePath(data) || !containsIgnoringCase(keyPath, pattern))
        return false;
    // "plug" in the key path is enough; otherwise the value's name decides.
    if (containsIgnoringCase(keyPath, "plug"))
        return true;
    for (const char* word : {"plug", "directory1", "directory2", "directory3"})
        if (containsIgnoringCase(valueName, word))
            return true;
    return false;
}
