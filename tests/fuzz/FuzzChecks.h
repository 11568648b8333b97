// What must hold for any input: the fuzzers stop at the first broken rule.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "installer/FolderCandidates.h"

inline void fuzzCheck(bool holds, const char* rule) {
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", rule);
        std::abort();
    }
}

// A made-up file system in which a folder exists when its name has an even
// length and holds no quote: decided by the text alone, so a run repeats.
inline bool fuzzFolderTest(const char* folder) {
    return std::strlen(folder) % 2 == 0 && !std::strchr(folder, '"');
}

// Every entry is a capitalised folder ending in a backslash, once only.
inline void checkTable(const FolderCandidates& table) {
    const int count = candidateCount(table);
    for (int i = 0; i < count; ++i) {
        const char* path = table.entries[i].path;
        const size_t length = strnlen(path, folderPathLength);
        fuzzCheck(length < static_cast<size_t>(folderPathLength), "entry terminated within its buffer");
        fuzzCheck(length >= 3 && path[length - 1] == '\\', "entry ends in a backslash");
        fuzzCheck(path[0] < 'a' || path[0] > 'z', "entry starts in upper case");
        for (int j = 0; j < i; ++j)
            fuzzCheck(std::strcmp(path, table.entries[j].path) != 0, "entry listed once");
    }
}
