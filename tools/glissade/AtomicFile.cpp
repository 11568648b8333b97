/*
 * Writes an output through a temporary file beside it and puts the output in place only once it
 * has been flushed to disk. open creates the temporary file and keeps both paths, and the caller
 * then writes through file(). commit flushes and closes the stream and replaces the final path.
 * After any failure, and in the destructor, discard removes the temporary file.
 */
#include "AtomicFile.h"

#include <cerrno>
#include <cstring>

#include "FileSteps.h"

std::string systemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

AtomicFile::~AtomicFile() {
    discard();
}

bool AtomicFile::open(const std::string& path, std::string& error) {
    // Opening again first drops any earlier temporary file that was never committed.
    discard();
    finalPath = path;
    stream = createBeside(path, temporaryPath, error);
    if (!stream) {
        discard();
        return false;
    }
    return true;
}

bool AtomicFile::commit(std::string& error) {
    if (!stream) {
        error = "cannot write: the file was not opened";
        return false;
    }
    // a full disk or a file-size limit shows at the latest here
    bool written = flushToDisk(stream, error);
    // A close error is recorded only when the flush succeeded, so the first error's message is the
    // one kept.
    if (std::fclose(stream) != 0 && written) {
        error = systemError("cannot write");
        written = false;
    }
    stream = nullptr;
    if (!written || !replaceFile(temporaryPath, finalPath, error)) {
        discard();
        return false;
    }
    // Cleared so that discard, which the destructor runs, does not try to remove a name that has
    // already been moved into place.
    temporaryPath.clear();
    return true;
}

void AtomicFile::discard() {
    if (stream) {
        std::fclose(stream);
        stream = nullptr;
    }
    if (!temporaryPath.empty()) {
        removeFile(temporaryPath);
        temporaryPath.clear();
    }
}
