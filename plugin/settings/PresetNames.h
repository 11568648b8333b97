// The text rules of preset names: list prefixes, resource names and the
// quoting of names in an exported registry script. Portable: no Windows header.
#pragma once

#include <cstdint>
#include <string>

// Room for a preset's registry value name or data, terminating zero included.
constexpr int presetBufferSize = 64;
// Room for a list entry: a prefix character in front of a stored name.
constexpr int prefixBufferSize = 100;

constexpr char validPresetPrefix = '>';
constexpr char invalidPresetPrefix = '?';

// In place: ASCII letters to upper case, every space but a last one to '_'.
// "High Detail" -> "HIGH_DETAIL". Returns text.
char* resourceNameFromDisplayName(char* text);

// In place: drops a leading '>' or '?', then all trailing spaces. Returns name.
char* stripPresetPrefix(char* name);

// In place: puts character in front of name, which has room for size bytes;
// the result is cut to fit. Returns name.
char* prefixName(char* name, int size, char character);

// The name as a registry script writes it between its quotes ('\' and '"'
// escaped), or false when the name holds a line break, which no script line
// can carry.
bool quoteScriptName(const char* name, std::string& quoted);

// The script's opening lines for the key below HKEY_CURRENT_USER, CRLF ended.
std::string registryScriptHeader(const char* keyPath);

// One value's line, CRLF ended: "name"=hex:.. with length bytes (the unnamed
// value as @). False, with nothing written, for a name quoteScriptName refuses.
bool registryScriptLine(const char* name, const uint8_t* data, int length, std::string& line);
