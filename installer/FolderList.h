// The folder list: the proposed folders, a browsed folder, and the BROWSE entry.
#pragma once

#include <windows.h>

// Lists the candidates (with the maker's folder where it belongs), then the
// BROWSE entry, and selects the first entry.
void fillFolderList(HWND dialog);

// CBN_ notifications of the list: choosing BROWSE opens the folder browser.
void onFolderListNotification(HWND dialog, int code);

// Opens the folder browser; a chosen folder goes into the list before the
// BROWSE entry and is selected (true), a cancel selects the first entry.
bool browseIntoList(HWND dialog);
// Index of the BROWSE entry: the proposed folders and a browsed one stand before it.
int browseEntryIndex();
