/*
 * Shows the shell's folder dialog, turns the chosen item into a file-system path and frees the
 * item.
 */
#include "installer/FolderBrowser.h"

bool shellFolderBrowser(BROWSEINFOA& request, char* path) {
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderA(&request);
    if (!chosen)
        return false;
    const bool converted = SHGetPathFromIDListA(chosen, path) != FALSE;
    CoTaskMemFree(chosen);
    return converted;
}
