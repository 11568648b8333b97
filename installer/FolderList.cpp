/*
 * Keeps the dialog's combo box in step with InstallerState: rows 0 to folderCount-1 are the
 * proposed folders, then at most one browsed folder, then the BROWSE entry last. browsedInserted
 * (0 or 1) records whether the browsed row exists, which fixes where BROWSE stands. fillFolderList
 * must run first; later, selecting BROWSE opens the browser and puts the chosen folder in the row
 * before it.
 */
#include "installer/FolderList.h"

#include <cstdio>

#include "installer/InstallerDialog.h"
#include "installer/InstallerSettings.h"
#include "installer/RegistryScan.h"

namespace {

// Shown after a candidate's path when the maker's folder is to be added, as "C:\Dir\" plus this.
constexpr const char* makerFolderEntry = "Oakhurst\\";

// Every message goes to the one combo box, folderListId.
LRESULT sendToList(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendDlgItemMessageA(dialog, folderListId, message, wParam, lParam);
}

// The hidden button takes the keyboard focus, so the list does not keep it.
void moveFocusOffList(HWND dialog) {
    SendDlgItemMessageA(dialog, focusButtonId, BM_CLICK, 0, 0);
}

void addCandidateEntry(HWND dialog, const FolderCandidate& candidate) {
    // The 16 extra bytes leave room for the maker's folder name after a path that fills the
    // candidate's buffer.
    char entry[folderPathLength + 16];
    std::snprintf(entry, sizeof entry, "%s%s", candidate.path, candidate.addMakerFolder ? makerFolderEntry : "");
    sendToList(dialog, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
}

// The browsed folder, with its backslash, entered; false when it cannot be.
bool browseForFolder(InstallerState& installer) {
    char* path = installer.browsePath;
    path[0] = '\0';
    if (!installer.services.browseForFolder(installer.browseRequest, path) || !path[0])
        return false;
    return appendFolderName(path, folderPathLength, "") && enterFolder(path);
}

// A second browse replaces the first browsed row instead of adding one: with 3 candidates the
// browsed folder is always row 3 and BROWSE row 4.
void insertBrowsedFolder(InstallerState& installer, HWND dialog) {
    if (installer.browsedInserted)
        sendToList(dialog, CB_DELETESTRING, static_cast<WPARAM>(installer.folderCount), 0);
    sendToList(dialog, CB_INSERTSTRING, static_cast<WPARAM>(installer.folderCount),
               reinterpret_cast<LPARAM>(installer.browsePath));
    sendToList(dialog, CB_SETCURSEL, static_cast<WPARAM>(installer.folderCount), 0);
    installer.browsedInserted = 1;
}

}  // namespace

// Reading stops at the first empty path, so folderCount counts the candidates before it; BROWSE
// added last then has index folderCount.
void fillFolderList(InstallerState& installer, HWND dialog) {
    sendToList(dialog, CB_RESETCONTENT, 0, 0);
    installer.folderCount = 0;
    for (const FolderCandidate& candidate : installer.candidates.entries) {
        if (!candidate.path[0])
            break;
        addCandidateEntry(dialog, candidate);
        ++installer.folderCount;
    }
    sendToList(dialog, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(browseEntry));
    installer.browsedInserted = 0;
    sendToList(dialog, CB_SETCURSEL, 0, 0);
    moveFocusOffList(dialog);
}

// 3 candidates without a browsed folder give 3; with one, 4.
int browseEntryIndex(const InstallerState& installer) {
    return installer.folderCount + installer.browsedInserted;
}

bool browseIntoList(InstallerState& installer, HWND dialog) {
    if (browseForFolder(installer)) {
        insertBrowsedFolder(installer, dialog);
        return true;
    }
    // After a cancel row 0 is selected, so BROWSE does not stay selected.
    sendToList(dialog, CB_SETCURSEL, 0, 0);
    return false;
}

// Focus leaves the list on a change or a cancelled choice; only a change onto the BROWSE row opens
// the browser.
void onFolderListNotification(InstallerState& installer, HWND dialog, int code) {
    if (code == CBN_SELCHANGE || code == CBN_SELENDCANCEL)
        moveFocusOffList(dialog);
    if (code != CBN_SELCHANGE)
        return;
    if (sendToList(dialog, CB_GETCURSEL, 0, 0) != browseEntryIndex(installer))
        return;
    browseIntoList(installer, dialog);
}
