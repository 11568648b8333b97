// Files a module carries inside itself: one resource of type 3000 per file,
// named after the file in upper case ("GLISSADE.CHM" is written as
// "Glissade.chm"). Both deliverables write theirs out here; how they differ
// (which folder, whether an equal copy is kept, what is left out) is in the
// rules they pass.
#pragma once

#include <windows.h>

#include "skin/ModuleResource.h"

constexpr int carriedResourceType = 3000;
// A carried file's name, and its path in the target folder, are shorter than these.
constexpr int carriedNameLength = 400;
constexpr int carriedPathLength = 540;

struct CarriedFileRules {
    // A copy that already holds exactly the carried bytes is left untouched.
    bool keepEqualCopy = false;
    // Components left out: a file whose name contains one of the first
    // excludedCount names is passed over (an empty name ends the list early).
    const char* const* excluded = nullptr;
    int excludedCount = 0;
    // Takes a file somewhere other than the folder, such as the registry, and
    // answers true; false leaves it to be written as a file. Optional.
    bool (*divert)(const char* fileName, const ResourceBytes& bytes) = nullptr;
};

enum class CarriedWrite {
    missing,     // no such resource, or it is empty or cannot be loaded
    passedOver,  // left out by the rules, or its name or path is too long
    written,     // the folder holds the carried bytes now (or the file was diverted)
    failed,      // the file could not be written into the folder
};

// Writes the carried resource name of module as a file into folder (which
// ends in a backslash).
CarriedWrite writeCarriedResource(HMODULE module, const char* name, const char* folder, const CarriedFileRules& rules);

// The path of carried resource name's file in folder; false when it does not fit.
bool carriedFilePath(const char* folder, const char* name, char (&path)[carriedPathLength]);
