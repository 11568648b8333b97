// Writing out the files the installer carries inside itself (see
// skin/CarriedResource.h): every one into the chosen folder, replacing what is
// there, except the components the user left out and preset bundles.
#pragma once

#include <windows.h>

#include "installer/FolderText.h"

constexpr int maxExcludedComponents = 20;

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
