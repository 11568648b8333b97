// The table of plug-in folders the installer proposes, in the order they were
// found. Portable: whether a folder exists is asked through a FolderTest.
#pragma once

#include "installer/FolderText.h"

constexpr int maxFolderCandidates = 20;

struct FolderCandidate {
    char path[folderPathLength];  // an existing folder, capitalised, ending in a backslash
    int addMakerFolder;           // 1: the list shows the path followed by "Oakhurst\"
};

// Zero-filled = empty; the first entry with an empty path ends the list.
struct FolderCandidates {
    FolderCandidate entries[maxFolderCandidates];
};

// Whether folder names a directory that can be entered (on Windows it becomes
// the current directory).
using FolderTest = bool (*)(const char* folder);

// Settles path on an existing folder, normalises it and enters it once.
// Returns false when the candidate is dropped: no existing folder, a drive
// root, a path too long for the table, already listed, or the table is full.
bool addCandidate(FolderCandidates& table, const char* path, FolderTest canEnter);

int candidateCount(const FolderCandidates& table);
