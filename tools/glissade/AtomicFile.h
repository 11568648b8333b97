// An output file written under a temporary name in its own folder and renamed
// into place only when every byte is safely on disk: a failed write leaves no
// partial file, and a file already there keeps its old content.
#pragma once

#include <cstdio>
#include <string>

class AtomicFile {
public:
    AtomicFile() = default;
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file beside `path`.
    bool open(const std::string& path, std::string& error);
    FILE* file() const { return stream; }
    // Flushes, syncs and renames the temporary file to `path`.
    bool commit(std::string& error);

private:
    void discard();

    std::string finalPath;
    std::string temporaryPath;
    FILE* stream = nullptr;
};

// "what: reason" with the reason taken from errno.
std::string systemError(const std::string& what);
