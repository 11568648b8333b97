// A settings file's bytes, then the folder found in them entered as a candidate.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "installer/PainterSettings.h"
#include "tests/fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    char path[painterPathLimit + 1];
    if (!findPainterPath(data, size, path))
        return 0;
    const size_t length = strnlen(path, sizeof path);
    fuzzCheck(length < sizeof path, "path terminated within its buffer");
    fuzzCheck(length >= 3 && path[1] == ':' && path[2] == '\\', "path is a drive path");

    FolderCandidates table = {};
    addCandidate(table, path, fuzzFolderTest);
    checkTable(table);
    return 0;
}
