// Looking for the plug-in folders of installed host editors.
#pragma once

#include "installer/FolderCandidates.h"

// Runs every search, in order: the maker's own key, then the keys, program
// paths and settings files of the editors the installer knows.
void findHostFolders(FolderCandidates& table);

// Enters the plug-in folder that Painter's settings file at filePath names.
void scanPainterSettings(FolderCandidates& table, const char* filePath);
