/*
 * Converts between the text shown in the preset list and resource names, removes or adds the
 * one-character prefix that list entries carry, and builds the lines of a REGEDIT4 script used to
 * export presets as hex values.
 */
#include "PresetNames.h"

#include <cstdio>
#include <cstring>

char* resourceNameFromDisplayName(char* text) {
    const size_t length = std::strlen(text);
    for (size_t i = 0; i < length; ++i) {
        // "soft glow" becomes "SOFT_GLOW"; in "glow " the final space stays a space.
        if (text[i] >= 'a' && text[i] <= 'z')
            text[i] = static_cast<char>(text[i] - 'a' + 'A');
        // a space in the last place is not a word break
        if (text[i] == ' ' && i + 1 < length)
            text[i] = '_';
    }
    return text;
}

char* stripPresetPrefix(char* name) {
    if (name[0] == validPresetPrefix || name[0] == invalidPresetPrefix)
        std::memmove(name, name + 1, std::strlen(name));
    size_t length = std::strlen(name);
    while (length > 0 && name[length - 1] == ' ')
        name[--length] = '\0';
    return name;
}

char* prefixName(char* name, int size, char character) {
    if (size <= 0)
        return name;
    char prefixed[prefixBufferSize];
    // name is both source and target, so the prefixed text goes through its own buffer first; the
    // second copy truncates to size.
    std::snprintf(prefixed, sizeof prefixed, "%c%s", character, name);
    std::snprintf(name, static_cast<size_t>(size), "%s", prefixed);
    return name;
}

bool quoteScriptName(const char* name, std::string& quoted) {
    quoted.clear();
    for (const char* p = name; *p; ++p) {
        // A script name cannot escape a line break, so such a name is refused.
        if (*p == '\r' || *p == '\n')
            return false;
        // unescaped, a quote would end the name and a backslash would swallow the closing quote
        if (*p == '"' || *p == '\\')
            quoted += '\\';
        quoted += *p;
    }
    return true;
}

std::string registryScriptHeader(const char* keyPath) {
    return std::string("REGEDIT4\r\n\r\n\r\n[HKEY_CURRENT_USER\\") + keyPath + "]\r\n\r\n";
}

bool registryScriptLine(const char* name, const uint8_t* data, int length, std::string& line) {
    std::string quoted;
    if (!quoteScriptName(name, quoted))
        return false;
    // the script form of the key's unnamed value
    line = name[0] == '\0' ? std::string("@") : "\"" + quoted + "\"";
    line += "=hex:";
    for (int i = 0; i < length; ++i) {
        char hex[4];
        // Data {0x01, 0xAB} gives "=hex:01,ab".
        std::snprintf(hex, sizeof hex, i == 0 ? "%02x" : ",%02x", data[i]);
        line += hex;
    }
    line += "\r\n";
    return true;
}
