// Reading plug-in folders out of the registry.
#pragma once

#include <windows.h>

#include "installer/FolderCandidates.h"

// Value names, value data and subkey names are read into buffers of this size.
constexpr int registryTextLength = 256;

// Keys deeper than this below the start key are not searched.
constexpr int maxKeyDepth = 19;

// Enters into table every folder held in a text value below first\company in
// HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE and HKEY_USERS\.default whose key path
// contains pattern and that belongs to a plug-in key or names a plug-in folder.
void scanRegistryTree(FolderCandidates& table, const char* first, const char* company, const char* pattern);

// The folder of the program named by the default value of key\subkey under
// root, with its backslash, into folder (registryTextLength + 1 bytes).
bool readRegistryFolder(HKEY root, const char* key, const char* subkey, char* folder);

// Makes folder the current directory: the installer's test that a folder exists.
bool enterFolder(const char* folder);
