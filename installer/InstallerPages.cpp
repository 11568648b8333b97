/*
 * Carries out the choice page's actions. Install reads the selected folder-list entry into the
 * carried target folder, makes sure that folder exists, marks unchecked components as excluded,
 * writes the carried files and switches the controls to the completion page. onComponentChanged
 * keeps the Install button's visibility in step with componentSum and repaints the prompt.
 * promptRect and promptText derive the prompt's place from the dialog size and its text from the
 * same sum.
 */
#include "installer/InstallerPages.h"

#include "installer/FolderList.h"
#include "installer/InstallerDialog.h"
#include "installer/InstallerSettings.h"
#include "skin/BitmapButton.h"
#include "skin/ImageCheckBox.h"

namespace {

// The selected list entry into the target folder; false for the BROWSE entry
// or a text too long for the folder buffer.
bool takeSelectedFolder(InstallerState& installer, HWND dialog) {
    const LRESULT index = SendDlgItemMessageA(dialog, folderListId, CB_GETCURSEL, 0, 0);
    // Entries at or past browseEntryIndex hold no folder; CB_ERR, which is negative, means nothing
    // is selected.
    if (index < 0 || index >= browseEntryIndex(installer))
        return false;
    const LRESULT length = SendDlgItemMessageA(dialog, folderListId, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    // CB_GETLBTEXT copies the whole text plus its zero, so the length must stay below
    // folderPathLength; CB_ERR is negative and is refused too.
    if (length < 0 || length >= folderPathLength)
        return false;
    char* folder = installer.carried.targetFolder;
    SendDlgItemMessageA(dialog, folderListId, CB_GETLBTEXT, static_cast<WPARAM>(index),
                        reinterpret_cast<LPARAM>(folder));
    return folder[0] != '\0';
}

// Entered, or created one level deep as the maker's folder usually is.
bool prepareTargetFolder(const InstallerState& installer) {
    const char* folder = installer.carried.targetFolder;
    // An existing folder is entered; otherwise only its last level can be made, since
    // CreateDirectoryA creates no missing parent folders.
    return SetCurrentDirectoryA(folder) || CreateDirectoryA(folder, nullptr);
}

void excludeUncheckedComponents(InstallerState& installer) {
    // The excluded list is emptied first, so only the boxes unchecked now end up in it.
    for (auto& entry : installer.carried.excluded)
        entry[0] = '\0';
    for (int slot = firstComponentSlot; slot <= lastComponentSlot; ++slot) {
        auto* box = static_cast<ImageCheckBox*>(installer.controls[slot]);
        if (box && box->value == 0)
            excludeComponent(installer.carried, box->componentName);
    }
}

void showOnly(InstallerState& installer, int slot, bool enabled) {
    installer.controls[slot]->visible = 1;
    installer.controls[slot]->enabled = enabled ? 1 : 0;
}

void showCompletionPage(InstallerState& installer, HWND dialog) {
    // Every slot from 0 through the last component slot is hidden and disabled before the three
    // completion controls are brought back.
    for (int slot = 0; slot <= lastComponentSlot; ++slot) {
        if (installer.controls[slot]) {
            installer.controls[slot]->enabled = 0;
            installer.controls[slot]->visible = 0;
        }
    }
    showOnly(installer, linkSlot, true);
    showOnly(installer, finishSlot, true);
    showOnly(installer, pictureSlot, false);
    // The folder list is not destroyed but moved down to y 1000 without an immediate repaint; the
    // full invalidate below redraws the page.
    MoveWindow(GetDlgItem(dialog, folderListId), 16, 1000, 50, 10, FALSE);
    // the completion text in a larger font than the choice page's
    installer.frame.replaceNormalFont(createSkinFont("ms sans serif", 16, false));
    InvalidateRect(dialog, nullptr, TRUE);
}

}  // namespace

void install(InstallerState& installer, HWND dialog) {
    Control* installButton = installer.controls[installSlot];
    if (!installButton || !installButton->visible || componentSum(installer) == 0)
        return;
    // with BROWSE selected (all there is when no editor was found) Install
    // asks for the folder, as choosing the entry does
    const LRESULT selected = SendDlgItemMessageA(dialog, folderListId, CB_GETCURSEL, 0, 0);
    // With BROWSE selected, browseIntoList must succeed before the selection is read again;
    // otherwise nothing is installed.
    if (selected == browseEntryIndex(installer) && !browseIntoList(installer, dialog))
        return;
    if (!takeSelectedFolder(installer, dialog) || !prepareTargetFolder(installer))
        return;
    excludeUncheckedComponents(installer);
    installer.carried.module = installer.instance;
    extractCarriedFiles(installer.carried);
    // The flag is set before the page switch, so later paints and commands see the completion
    // page.
    installer.installed = 1;
    showCompletionPage(installer, dialog);
}

void onComponentChanged(InstallerState& installer, HWND dialog) {
    auto* installButton = static_cast<BitmapButton*>(installer.controls[installSlot]);
    if (componentSum(installer) != 0) {
        if (!installButton->visible)
            installButton->setVisible(true);
        const RECT prompt = promptRect(installer);
        InvalidateRect(dialog, &prompt, TRUE);
        return;
    }
    if (installButton->visible)
        installButton->setVisible(false);
    // The button's own rectangle is repainted so the background covers the place it left.
    InvalidateRect(dialog, &installButton->rect, TRUE);
    // the prompt says why Install is gone
    const RECT prompt = promptRect(installer);
    InvalidateRect(dialog, &prompt, TRUE);
}

RECT promptRect(const InstallerState& installer) {
    return RECT{promptX, installer.height - 86, installer.width - 16, installer.height - 70};
}

const char* promptText(const InstallerState& installer) {
    return componentSum(installer) != 0 ? choosePrompt : nothingChosenPrompt;
}
