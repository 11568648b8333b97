// The file-system steps of an atomic write, one source per system: a new
// file under a name no other has, its bytes pushed to the disk, and the file
// put in the place of another in one step.
#pragma once

#include <cstdio>
#include <string>

// Creates a file beside `path` (in its folder) under a new name, given in
// `temporaryPath`, open for writing.
FILE* createBeside(const std::string& path, std::string& temporaryPath, std::string& error);
// Writes out the stream's buffer and has the system put the file's bytes on the disk.
bool flushToDisk(FILE* stream, std::string& error);
// Renames `from` to `to`, replacing a file of that name.
bool replaceFile(const std::string& from, const std::string& to, std::string& error);
void removeFile(const std::string& path);
