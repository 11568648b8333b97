// An output's temporary file is made with CREATE_NEW, so two runs writing
// beside each other never share one; MoveFileExW replaces an older output
// in one step.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>

#include "AtomicFile.h"
#include "FileSteps.h"
#include "WideText_win.h"

namespace {

// How many numbered names createBeside tries before giving up; the names differ only in the
// attempt number.
constexpr unsigned attempts = 100;

std::string temporaryNameFor(const std::string& path, unsigned attempt) {
    // A backslash, a slash or a drive colon ends the folder part. For example, "C:photo.jpg" gives
    // the separator at 1, the start at 2, and the temporary name "C:.photo.jpg.<pid>-0.tmp".
    const size_t separator = path.find_last_of("\\/:");
    const size_t start = separator == std::string::npos ? 0 : separator + 1;
    char suffix[32];
    // The process id keeps runs apart, and the attempt number keeps one run's tries apart. Two
    // numbers of at most ten digits plus ".", "-" and ".tmp" make 26 characters, which fit the
    // 32-byte buffer with the terminator.
    wsprintfA(suffix, ".%lu-%u.tmp", GetCurrentProcessId(), attempt);
    return path.substr(0, start) + "." + path.substr(start) + suffix;
}

std::string lastError(const std::string& what) {
    return what + ": " + windowsErrorText(GetLastError());
}

}  // namespace

FILE* createBeside(const std::string& path, std::string& temporaryPath, std::string& error) {
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::string candidate;
    // another run may be writing beside this one: a name taken is passed over
    for (unsigned attempt = 0; handle == INVALID_HANDLE_VALUE && attempt < attempts; ++attempt) {
        candidate = temporaryNameFor(path, attempt);
        handle = CreateFileW(wideOf(candidate).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
        // Any failure other than a taken name, such as a missing folder or denied access, ends the
        // tries at once. GetLastError still holds its code when the message is made below. After
        // 100 taken names, the message is about the file existing.
        if (handle == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    if (handle == INVALID_HANDLE_VALUE) {
        error = lastError("cannot write");
        return nullptr;
    }
    temporaryPath = candidate;
    // On success _open_osfhandle takes over the handle, so from then on only the descriptor is
    // closed; when it fails, the handle is still closed directly.
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY | _O_WRONLY);
    FILE* stream = descriptor < 0 ? nullptr : _fdopen(descriptor, "wb");
    if (!stream) {
        error = systemError("cannot write");
        if (descriptor < 0)
            CloseHandle(handle);
        else
            _close(descriptor);
    }
    return stream;
}

bool flushToDisk(FILE* stream, std::string& error) {
    errno = 0;
    if (std::fflush(stream) != 0 || std::ferror(stream)) {
        error = systemError("cannot write");
        return false;
    }
    // fflush only hands the buffer to the system; FlushFileBuffers is what makes the bytes reach
    // the disk.
    if (!FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))))) {
        error = lastError("cannot write");
        return false;
    }
    return true;
}

bool replaceFile(const std::string& from, const std::string& to, std::string& error) {
    // With MOVEFILE_WRITE_THROUGH, the call returns only once the move has been written to the
    // disk.
    if (MoveFileExW(wideOf(from).c_str(), wideOf(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    error = lastError("cannot put the finished file in place");
    return false;
}

void removeFile(const std::string& path) {
    DeleteFileW(wideOf(path).c_str());
}
