// The installer's dialog "MAIN": a choice page (component, folder list,
// Install, Cancel) and a completion page (picture, message, Finish), both
// with the link to the maker's site, painted by the skin toolkit.
#pragma once

#include <windows.h>
#include <shlobj.h>

#include "installer/CarriedFiles.h"
#include "installer/FolderCandidates.h"
#include "installer/InstallerServices.h"
#include "skin/Control.h"
#include "skin/SkinDialog.h"

constexpr int installerControlSlots = 20;
constexpr int firstComponentSlot = 5;
constexpr int lastComponentSlot = 18;

// Places in the controls table.
enum InstallerSlot { cancelSlot = 0, installSlot = 1, finishSlot = 2, linkSlot = 3, pictureSlot = 4 };

// One running installer dialog with its state: made by runInstaller, which
// runs it modally.
class InstallerState : public SkinDialog {
public:
    InstallerState(HINSTANCE instance, const InstallerServices& services);

    HINSTANCE instance = nullptr;
    InstallerServices services;
    Control* controls[installerControlSlots] = {};
    FolderCandidates candidates = {};
    int folderCount = 0;      // candidates put into the folder list
    int browsedInserted = 0;  // 1 once a browsed folder stands before the BROWSE entry
    int installed = 0;        // 0 choice page, 1 completion page
    CarriedFiles carried;     // the target folder and the components left out
    BROWSEINFOA browseRequest = {};
    char browsePath[folderPathLength] = {};
    int width = 0;  // the client area: the size of the background picture
    int height = 0;

protected:
    void initialise(HWND window) override;
    void onSkinCommand(HWND window, WPARAM command) override;
    INT_PTR onCommand(HWND window, WPARAM wParam) override;
    void paintOver(HDC dc) override;
};

// The installer dialog shown in window; nullptr before WM_INITDIALOG. Only
// for windows the installer made.
InstallerState* installerOf(HWND dialog);

// Sum of the component check boxes' values: nonzero while one is checked.
int componentSum(const InstallerState& installer);
