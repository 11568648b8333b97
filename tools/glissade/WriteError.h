// The one wording of a writer's failure, whichever library encodes the file.
#pragma once

#include <cerrno>
#include <string>

#include "AtomicFile.h"

// The file system's reason when a write gave an errno (left in errno for the
// caller), else the library's own message, else that the library failed.
inline std::string writeError(int writeErrno, const char* libraryText, const char* library) {
    errno = writeErrno;
    if (writeErrno)
        return systemError("cannot write");
    return std::string("cannot write: ") + (libraryText[0] ? libraryText : std::string(library) + " failed");
}
