// The Windows build's atomic file: a new file made beside the output under a
// name no other file has, and moved over the output by MoveFileExW, which
// replaces an older file in one step.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "AtomicFile.h"
#include "WideText_win.h"

namespace {

// The number of temporary names open tries before it gives up.
constexpr int attempts = 100;

// The name starts after the last backslash, slash or drive colon: for "C:report.png" that is index
// 2, and for a bare name it is 0.
size_t nameStart(const std::string& path) {
    const size_t separator = path.find_last_of("\\/:");
    return separator == std::string::npos ? 0 : separator + 1;
}

// The temporary name sits in the output's own folder and carries the process id and the attempt
// number: "out\pic.png" from process 42 at attempt 3 becomes "out\.pic.png.42-3.tmp".
std::string temporaryNameFor(const std::string& path, unsigned attempt) {
    char suffix[32];
    wsprintfA(suffix, ".%lu-%u.tmp", GetCurrentProcessId(), attempt);
    const size_t start = nameStart(path);
    return path.substr(0, start) + "." + path.substr(start) + suffix;
}

std::string lastError(const std::string& what) {
    return what + ": " + windowsErrorText(GetLastError());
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
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::string candidate;
    // another run may be writing beside this one: a name taken is passed over
    for (unsigned attempt = 0; handle == INVALID_HANDLE_VALUE && attempt < attempts; ++attempt) {
        candidate = temporaryNameFor(path, attempt);
        // CREATE_NEW fails with ERROR_FILE_EXISTS when a name is taken, and the loop then tries
        // the next one; a share mode of 0 keeps other openers out while the file is written.
        handle = CreateFileW(wideOf(candidate).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
        // Any other error ends the loop at once, and GetLastError still holds it for the message
        // below.
        if (handle == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    if (handle == INVALID_HANDLE_VALUE) {
        error = lastError("cannot write");
        return false;
    }
    // Recorded as soon as the file exists, so that discard removes it after any later failure.
    temporaryPath = candidate;
    // The CRT descriptor takes over the handle, and the stream takes over the descriptor; closing
    // the outermost of them closes all three.
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY | _O_WRONLY);
    stream = descriptor < 0 ? nullptr : _fdopen(descriptor, "wb");
    if (!stream) {
        error = systemError("cannot write");
        // When no descriptor took the handle, the handle is closed directly; otherwise closing the
        // descriptor also closes the handle.
        if (descriptor < 0)
            CloseHandle(handle);
        else
            _close(descriptor);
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
    // a full disk shows at the latest here
    errno = 0;
    // fflush moves the stream's buffer into the file, and ferror also catches a failure from any
    // earlier write.
    bool written = std::fflush(stream) == 0 && !std::ferror(stream);
    if (!written)
        error = systemError("cannot write");
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    // FlushFileBuffers has the system write its cached data to the disk before the rename.
    if (written && !FlushFileBuffers(handle)) {
        error = lastError("cannot write");
        written = false;
    }
    // As with the flush, a close error is reported only when nothing failed before it.
    if (std::fclose(stream) != 0 && written) {
        error = systemError("cannot write");
        written = false;
    }
    stream = nullptr;
    if (!written) {
        discard();
        return false;
    }
    // MOVEFILE_WRITE_THROUGH makes the call return only after the move is on disk, and
    // MOVEFILE_REPLACE_EXISTING lets it replace an existing output.
    if (!MoveFileExW(wideOf(temporaryPath).c_str(), wideOf(finalPath).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = lastError("cannot put the finished file in place");
        discard();
        return false;
    }
    // Cleared so that discard, which the destructor runs, does not delete anything under the old
    // temporary name.
    temporaryPath.clear();
    return true;
}

void AtomicFile::discard() {
    if (stream) {
        std::fclose(stream);
        stream = nullptr;
    }
    if (!temporaryPath.empty()) {
        DeleteFileW(wideOf(temporaryPath).c_str());
        temporaryPath.clear();
    }
}
