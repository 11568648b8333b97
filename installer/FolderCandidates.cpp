#include "installer/FolderCandidates.h"

#include <cstring>

namespace {

// Shortens text from its end until it names a folder that can be entered.
// Trailing garbage such as a closing quote or a file name goes; the search
// never climbs above the folder that holds the named item, and a drive root
// is never taken.
bool settleOnFolder(char* text, FolderTest canEnter) {
    size_t length = std::strlen(text);
    if (length > 0 && text[length - 1] == '\\')
        text[--length] = '\0';
    while (length > 3) {
        if (canEnter(text))
            return true;
        if (text[length - 1] == '\\')
            return false;
        text[--length] = '\0';
    }
    return false;
}

FolderCandidate* freeEntry(FolderCandidates& table, const char* path) {
    for (FolderCandidate& entry : table.entries) {
        if (!entry.path[0])
            return &entry;
        if (std::strcmp(entry.path, path) == 0)
            return nullptr;
    }
    return nullptr;
}

}  // namespace

bool addCandidate(FolderCandidates& table, const char* path, FolderTest canEnter) {
    char text[folderPathLength];
    if (std::strlen(path) >= sizeof text)
        return false;
    std::strcpy(text, path);
    if (!settleOnFolder(text, canEnter))
        return false;

    lowerCaseAscii(text);
    cutAtMakerFolder(text);
    // the plug-in goes straight into an iGrafx folder, without the maker's folder
    const bool igrafx = std::strstr(text, "igrafx") != nullptr;
    if (!appendFolderName(text, sizeof text, ""))
        return false;
    capitaliseFolder(text);

    FolderCandidate* entry = freeEntry(table, text);
    if (!entry)
        return false;
    std::strcpy(entry->path, text);
    entry->addMakerFolder = igrafx ? 0 : 1;
    return true;
}

int candidateCount(const FolderCandidates& table) {
    int count = 0;
    while (count < maxFolderCandidates && table.entries[count].path[0])
        ++count;
    return count;
}
