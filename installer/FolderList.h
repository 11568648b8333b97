// The folder list: the proposed folders, a browsed folder, and the BROWSE entry.
#pragma once

#include <windows.h>

struct InstallerState;

// Lists the candidates (with the maker's folder where it belongs), then the
// BROWSE entry, and selects the first entry.
void fillFolderList(InstallerState& installer, HWND dialog);

// CBN_ notifications of the list: choosing BROWSE opens the folder browser.
void onFolderListNotification(InstallerState& installer, HWND dialog, int code);

// Opens the folder browser; a chosen folder goes into the list before the
// BROWSE entry and is selected (true), a cancel selects the first entry.
bool browseIntoList(InstallerState& installer, HWND dialog);
// Index of the BROWSE entry: the proposed folders and a browsed one stand before it.
int browseEntryIndex(const InstallerState& installer);
