/*
 * The POSIX form of the atomic write steps. mkstemp makes a hidden ".name.XXXXXX" file in the
 * target's folder, which gets ordinary new-file permissions and a stdio stream. fsync pushes it to
 * the disk, and rename puts it over the target in one step.
 */
#include "FileSteps.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "AtomicFile.h"

namespace {

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    // Keeps the trailing slash so the folder can be prefixed as it is. A bare name gives an empty
    // folder, which puts the temporary file in the current one.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string nameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// mkstemp makes the file readable by its owner only; a finished image gets
// the permissions any new file would.
mode_t newFileMode() {
    // The umask can only be read by setting it, so it is set to 0 and restored at once; a mask of
    // 022 gives 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

FILE* createBeside(const std::string& path, std::string& temporaryPath, std::string& error) {
    std::string pattern = folderOf(path) + "." + nameOf(path) + ".XXXXXX";
    // mkstemp replaces the XXXXXX in place, so the pattern must be a writable buffer; that buffer
    // is then the temporary path.
    const int descriptor = mkstemp(pattern.data());
    if (descriptor < 0) {
        error = systemError("cannot write");
        return nullptr;
    }
    temporaryPath = pattern;
    fchmod(descriptor, newFileMode());
    FILE* stream = fdopen(descriptor, "wb");
    if (!stream) {
        error = systemError("cannot write");
        close(descriptor);
    }
    return stream;
}

bool flushToDisk(FILE* stream, std::string& error) {
    // errno is cleared first so that a failure that sets none, such as only the stream's error
    // flag, is reported as EIO rather than with a stale code.
    errno = 0;
    if (std::fflush(stream) == 0 && !std::ferror(stream) && fsync(fileno(stream)) == 0)
        return true;
    if (errno == 0)
        errno = EIO;
    error = systemError("cannot write");
    return false;
}

bool replaceFile(const std::string& from, const std::string& to, std::string& error) {
    if (std::rename(from.c_str(), to.c_str()) == 0)
        return true;
    error = systemError("cannot put the finished file in place");
    return false;
}

void removeFile(const std::string& path) {
    unlink(path.c_str());
}
