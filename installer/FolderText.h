// Text rules for the folder paths the installer finds in the registry and in
// editors' settings files. Portable: plain byte strings, no Windows header.
#pragma once

#include <cstddef>

// Size of every path buffer, the terminating zero included.
constexpr int folderPathLength = 400;

// Drops everything before the first ASCII letter. A text that already starts
// with a letter is left alone; any other is first cut to 390 characters. A
// text without letters becomes empty.
void removeLeadingNonLetters(char* text);

// Whether the second character is ':', as in "C:\...".
bool isDrivePath(const char* text);

void lowerCaseAscii(char* text);

// "c:\program files\photoshop 7.0\plug-ins\" -> "C:\Program Files\Photoshop 7.0\Plug-Ins\":
// the first character and every letter after a non-letter in upper case, all
// other letters in lower case.
void capitaliseFolder(char* text);

// A lower-case folder inside the maker's own folder ("...\oakhurst\...") is cut
// back to the folder that contains the maker's folder, its backslash kept.
void cutAtMakerFolder(char* lowerText);

// Whether part occurs in text, ASCII letters compared without case.
bool containsIgnoringCase(const char* text, const char* part);

// Appends a backslash unless the folder ends in one, then name. Refuses (and
// leaves folder unchanged) when the result would not fit in size bytes.
bool appendFolderName(char* folder, size_t size, const char* name);

// The folder of the program a shell command names: cut after the last
// backslash (not the first or last character), drop leading non-letters such
// as an opening quote, and keep the result only when it is a drive path.
// "\"C:\Editor\editor.exe\" \"%1\"" -> "C:\Editor\". Changes text in place;
// false leaves no folder.
bool folderOfCommand(char* text);

// Whether a registry text value is taken as a plug-in folder: data (already
// without leading non-letters) is a drive path, the key's path contains
// pattern, and the key's path holds "plug" or the value's name holds "plug" or
// "directory1" to "directory3", all without regard to case.
bool isFolderValue(const char* keyPath, const char* valueName, const char* data, const char* pattern);
