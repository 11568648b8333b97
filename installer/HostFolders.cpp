/*
 * Collects plug-in folder candidates for installed host editors into one table, whose order is the
 * order found, with later duplicates dropped by addCandidate. Registry trees are scanned first;
 * then three programs are located through registry command values, each path getting a fixed name
 * appended. Two of those become folder candidates directly; the third names a settings file, which
 * is read for a folder path of its own.
 */
#include "installer/HostFolders.h"

#include <windows.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "installer/PainterSettings.h"
#include "installer/RegistryScan.h"

namespace {

// A program's folder from a registry command, with name appended.
bool programFolder(HKEY root, const char* key, const char* subkey, const char* name, char* path) {
    // Fails when the registry value gives no folder or the appended path would not fit
    // folderPathLength.
    return readRegistryFolder(root, key, subkey, path) && appendFolderName(path, folderPathLength, name);
}

}  // namespace

void findHostFolders(FolderCandidates& table) {
    // The scans run before the program lookups, so their folders lead the list.
    scanRegistryTree(table, "software", "oakhurst", "");
    scanRegistryTree(table, "software", "adobe", "photoshop");
    scanRegistryTree(table, "software", "corel", "paint");
    scanRegistryTree(table, "software", "jasc", "paint");
    scanRegistryTree(table, "software", "xara", "xarax");

    char path[folderPathLength];
    if (programFolder(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths", "fireworks.exe",
                      "plug-ins", path))
        addCandidate(table, path, enterFolder);
    if (programFolder(HKEY_CLASSES_ROOT, "PI3.Image", "shell\\open\\command", "plugin", path))
        addCandidate(table, path, enterFolder);
    // This path is a settings file rather than a folder, so it is read instead of entered.
    if (programFolder(HKEY_CLASSES_ROOT, "PainterFile", "shell\\open\\command", "painter.set", path))
        scanPainterSettings(table, path);
}

void scanPainterSettings(FolderCandidates& table, const char* filePath) {
    // Read in binary, whole, into memory; a file that cannot be opened adds nothing.
    std::ifstream file(filePath, std::ios::binary);
    if (!file)
        return;
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // One byte beyond painterPathLimit.
    char path[painterPathLimit + 1];
    if (findPainterPath(bytes.data(), bytes.size(), path))
        addCandidate(table, path, enterFolder);
}
