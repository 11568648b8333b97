#include "AtomicFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string nameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// mkstemp makes the file readable by its owner only; a finished image gets
// the permissions any new file would.
mode_t newFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

std::string systemError(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

AtomicFile::~AtomicFile() {
    discard();
}

bool AtomicFile::open(const std::string& path, std::string& error) {
    discard();
    finalPath = path;
    std::string pattern = folderOf(path) + "." + nameOf(path) + ".XXXXXX";
    const int descriptor = mkstemp(pattern.data());
    if (descriptor < 0) {
        error = systemError("cannot write");
        return false;
    }
    temporaryPath = pattern;
    fchmod(descriptor, newFileMode());
    stream = fdopen(descriptor, "wb");
    if (!stream) {
        error = systemError("cannot write");
        close(descriptor);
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
    int failure = 0;
    errno = 0;
    if (std::fflush(stream) != 0 || std::ferror(stream) || fsync(fileno(stream)) != 0)
        failure = errno ? errno : EIO;
    if (std::fclose(stream) != 0 && failure == 0)
        failure = errno;
    stream = nullptr;
    if (failure != 0) {
        errno = failure;
        error = systemError("cannot write");
        discard();
        return false;
    }
    if (std::rename(temporaryPath.c_str(), finalPath.c_str()) != 0) {
        error = systemError("cannot put the finished file in place");
        discard();
        return false;
    }
    temporaryPath.clear();
    return true;
}

void AtomicFile::discard() {
    if (stream) {
        std::fclose(stream);
        stream = nullptr;
    }
    if (!temporaryPath.empty()) {
        unlink(temporaryPath.c_str());
        temporaryPath.clear();
    }
}
