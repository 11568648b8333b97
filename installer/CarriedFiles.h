// Writing out the files the installer carries inside itself: one resource of
// type 3000 per file, named after the file in upper case.
#pragma once

#include <windows.h>

#include "installer/FolderText.h"

constexpr int carriedResourceType = 3000;
constexpr int maxExcludedComponents = 20;
constexpr int targetPathLength = 540;

struct CarriedFiles {
    HMODULE module = nullptr;                  // whose resources are written
    char targetFolder[folderPathLength] = {};  // ends in a backslash
    // components the user left out: a file whose name contains one is not written
    char excluded[maxExcludedComponents][folderPathLength] = {};
};

// Adds a component name to the first free entry; dropped when all are used.
void excludeComponent(CarriedFiles& files, const char* name);

// Writes one carried resource into the target folder (or, for a preset
// bundle, into the registry). False when the resource cannot be found, sized
// or loaded: the caller writes no further resources.
bool extractCarriedFile(CarriedFiles& files, const char* name);

// Writes every carried resource, in the order the system lists them.
void extractCarriedFiles(CarriedFiles& files);
