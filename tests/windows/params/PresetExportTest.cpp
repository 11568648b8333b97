// Export of the user presets as a registry script: the bytes written, the
// questions asked, the folder remembered, and names the script must escape.
#include "PresetFixture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "plugin/settings/ParameterBlock.h"
#include "plugin/params/PresetDialog.h"
#include "plugin/params/RegistryAccess.h"

namespace {

using Step = std::function<void(HWND)>;

// The script header: version line, blank lines, the test key in brackets, and a blank line. On its
// own it is the whole script when there are no presets.
const std::string testHeader = "REGEDIT4\r\n\r\n\r\n[HKEY_CURRENT_USER\\Software\\Oakhurst\\GlissadeTest]\r\n\r\n";

// The name comes already quoted and escaped. For example, bytes de ad 01 give `"C"=hex:de,ad,01`
// followed by CRLF.
std::string hexLine(const std::string& quotedName, const Bytes& data) {
    std::string line = quotedName + "=hex:";
    for (size_t i = 0; i < data.size(); ++i) {
        char pair[4];
        // Only the first pair goes without a leading comma. Four chars hold the comma, two digits
        // and the terminating zero.
        std::snprintf(pair, sizeof pair, i ? ",%02x" : "%02x", data[i]);
        line += pair;
    }
    return line + "\r\n";
}

// Reads a string from the maker's key in the given hive. The markers "(no key)" and "(missing)"
// let a failed EXPECT_EQ show which read failed. The type is REG_NONE unless the query succeeds.
std::string makerString(HKEY hive, const char* name, DWORD& type) {
    HKEY key = nullptr;
    char text[512] = "";
    // One byte is held back so the buffer still ends in its initial zero even when the data fills
    // the rest.
    DWORD size = sizeof text - 1;
    type = REG_NONE;
    if (RegOpenKeyExA(hive, "Software\\Oakhurst", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return "(no key)";
    const LONG code = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(key);
    // the stored text has no terminating zero, though a reader may be handed one
    return code == ERROR_SUCCESS ? std::string(text, strnlen(text, size)) : "(missing)";
}

// A null folder deletes the remembered folder in both hives. Otherwise the folder is written
// without a terminating zero, the form makerString allows for.
void setExportFolder(const char* folder) {
    for (HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        HKEY key = nullptr;
        RegCreateKeyExA(hive, "Software\\Oakhurst", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
        if (folder)
            RegSetValueExA(key, "PresetsExportDir", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder),
                           static_cast<DWORD>(std::strlen(folder)));
        else
            RegDeleteValueA(key, "PresetsExportDir");
        RegCloseKey(key);
    }
}

// Imports a script with the registry editor, the way a user would take presets to another machine.
bool importWithRegistryEditor(const std::string& path) {
    char windows[MAX_PATH];
    GetWindowsDirectoryA(windows, MAX_PATH);
    // /s imports without asking. The command string must be writable because CreateProcessA may
    // change the buffer it is given.
    std::string command = std::string(windows) + "\\regedit.exe /s \"" + path + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    // Gives up after sixty seconds and reports false. Both handles are closed either way.
    const bool ended = WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return ended;
}

// All values of a key in the user hive, as name and bytes, sorted so the result compares equal to
// the test's list whatever order the registry enumerates in.
std::vector<std::pair<std::string, Bytes>> valuesOf(const char* keyPath) {
    std::vector<std::pair<std::string, Bytes>> values;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return values;
    for (DWORD i = 0;; ++i) {
        char name[256];
        // Fresh buffers on each pass, because the data buffer was shrunk to the previous value's
        // size.
        Bytes data(256);
        DWORD nameSize = sizeof name, dataSize = static_cast<DWORD>(data.size());
        if (RegEnumValueA(key, i, name, &nameSize, nullptr, nullptr, data.data(), &dataSize) != ERROR_SUCCESS)
            break;
        data.resize(dataSize);
        values.emplace_back(std::string(name, nameSize), data);
    }
    RegCloseKey(key);
    // Sorted by name and then by bytes. The empty default-value name sorts first.
    std::sort(values.begin(), values.end());
    return values;
}

// Adds an export path to PresetTest and clears the remembered folder, so a first export proposes
// an empty initial folder.
class PresetExportTest : public PresetTest {
protected:
    void SetUp() override {
        PresetTest::SetUp();
        setExportFolder(nullptr);
        exportPath = tempFolder + "\\presets.reg";
        // With no file left from an earlier run, the overwrite question is asked only in tests
        // that create the file.
        DeleteFileA(exportPath.c_str());
    }
    void TearDown() override {
        DeleteFileA(exportPath.c_str());
        // other.reg is written by the replace test when the user chooses another file.
        DeleteFileA((tempFolder + "\\other.reg").c_str());
        PresetTest::TearDown();
    }

    // Opens the preset dialog, types a name that must not be saved, and exports.
    void exportThroughDialog(std::vector<Step> afterExport = {}) {
        std::vector<Step> steps = {[](HWND preset) { typeName(preset, "NotSaved"); },
                                   [](HWND preset) { pressButton(preset, presetExportCommand); }};
        // The extra steps run after Export is pressed, e.g. Escape when the export leaves the
        // dialog open.
        steps.insert(steps.end(), afterExport.begin(), afterExport.end());
        driveDialog(steps, [&] { choose(saveEntry()); });
    }

    std::string exportPath;
};

TEST_F(PresetExportTest, WritesEveryUserPresetAsOneLineAndRemembersTheFolder) {
    const Bytes shortValue = {0xde, 0xad, 0x01};
    putValue(HKEY_CURRENT_USER, "A", defaultBlock());
    putValue(HKEY_CURRENT_USER, "B", blockWithRadius(77));
    // A three-byte value, shorter than a block.
    putValue(HKEY_CURRENT_USER, "C", shortValue);
    openDialog();
    // Each entry answers one save-file request in turn. An empty entry acts as cancel.
    fileAnswers = {exportPath};
    exportThroughDialog();

    // Ten listed bytes followed by 54 zero bytes, 64 bytes in all for the default block.
    std::string expectedA = "\"A\"=hex:39,b5,4c,05,14,01,14,a0,10,08";
    for (int i = 0; i < 54; ++i)
        expectedA += ",00";
    // a value shorter than a block is written with its own bytes only
    EXPECT_EQ(readFile(exportPath),
              testHeader + expectedA + "\r\n" + hexLine("\"B\"", blockWithRadius(77)) + hexLine("\"C\"", shortValue));

    ASSERT_EQ(saveFileDialogs.size(), 1u);
    const SaveFileCall& asked = saveFileDialogs[0];
    EXPECT_EQ(asked.title, "Export User Presets. Choose a Filename.");
    EXPECT_EQ(asked.filter, "*.reg|*.reg;|");
    EXPECT_EQ(asked.proposedFile, "GlissadeTest Presets");
    EXPECT_EQ(asked.initialFolder, "");
    EXPECT_EQ(asked.defaultExtension, "reg");
    EXPECT_TRUE(asked.flags & OFN_HIDEREADONLY);
    // Both buffers the request offers are 400 chars.
    EXPECT_EQ(asked.fileSize, 400u);
    EXPECT_EQ(asked.titleSize, 400u);
    ASSERT_NE(presetWindow, nullptr);
    // The save dialog is owned by the preset dialog, whose window driveStep recorded.
    EXPECT_EQ(asked.owner, presetWindow);

    // the folder, with its separator, in both hives; and the typed name was not saved
    for (HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        DWORD type = 0;
        // Both hives remember the folder with a trailing separator, as the initial folder of the
        // next export shows.
        EXPECT_EQ(makerString(hive, "PresetsExportDir", type), tempFolder + "\\");
        EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    }
    // Exporting does not save the typed name.
    EXPECT_FALSE(valueExists(HKEY_CURRENT_USER, "NotSaved"));
    EXPECT_TRUE(messageBoxes.empty());

    // the next export starts where this one went
    fileAnswers = {""};
    // The empty answer cancels the file choice, which leaves the dialog open, so Escape is needed
    // to close it.
    exportThroughDialog({[](HWND preset) { pressKey(preset, VK_ESCAPE); }});
    ASSERT_EQ(saveFileDialogs.size(), 2u);
    EXPECT_EQ(saveFileDialogs[1].initialFolder, tempFolder + "\\");
    EXPECT_EQ(saveFileDialogs[1].proposedFile, "GlissadeTest Presets");
}

TEST_F(PresetExportTest, WithoutUserPresetsOnlyTheHeaderIsWritten) {
    openDialog();
    fileAnswers = {exportPath};
    exportThroughDialog();
    EXPECT_EQ(readFile(exportPath), testHeader);
}

// A cancelled file choice keeps the dialog open with the typed name. Saving afterwards stores only
// the newly typed name, and no file or folder is written.
TEST_F(PresetExportTest, CancellingTheFileChoiceKeepsTheDialogOpenAndSaveStillWorks) {
    openDialog();
    fileAnswers = {""};
    exportThroughDialog({[](HWND preset) {
                             char text[64] = "";
                             GetDlgItemTextA(preset, presetNameBox, text, sizeof text);
                             EXPECT_STREQ(text, "NotSaved");
                             typeName(preset, "Later");
                         },
                         [](HWND preset) { pressButton(preset, presetSaveCommand); }});
    EXPECT_TRUE(valueExists(HKEY_CURRENT_USER, "Later"));
    EXPECT_FALSE(valueExists(HKEY_CURRENT_USER, "NotSaved"));
    EXPECT_EQ(GetFileAttributesA(exportPath.c_str()), INVALID_FILE_ATTRIBUTES);
    DWORD type = 0;
    EXPECT_EQ(makerString(HKEY_CURRENT_USER, "PresetsExportDir", type), "(missing)");
}

TEST_F(PresetExportTest, AnExistingFileIsReplacedOnlyWhenTheUserAgrees) {
    const std::string otherPath = tempFolder + "\\other.reg";
    const struct {
        // For each case: the answers to the replace question, the answers to the save-file
        // requests, and the expected results.
        const char* name;
        std::deque<int> answers;
        std::deque<std::string> files;
        bool replaced, otherWritten, staysOpen;
    } cases[] = {
        {"replace", {IDOK}, {exportPath}, true, false, false},
        {"choose another", {IDCANCEL}, {exportPath, otherPath}, false, true, false},
        {"give up", {IDCANCEL}, {exportPath, ""}, false, false, true},
    };
    putValue(HKEY_CURRENT_USER, "A", defaultBlock());
    for (const auto& c : cases) {
        // The file is recreated for every case, so each export meets an existing file.
        std::ofstream(exportPath, std::ios::binary) << "old";
        DeleteFileA(otherPath.c_str());
        messageBoxes.clear();
        messageAnswers = c.answers;
        fileAnswers = c.files;
        openDialog();
        std::vector<Step> after;
        if (c.staysOpen)
            after.push_back([](HWND preset) { pressKey(preset, VK_ESCAPE); });
        exportThroughDialog(after);

        ASSERT_EQ(messageBoxes.size(), 1u) << c.name;
        EXPECT_EQ(messageBoxes[0].text, "This file already exists. Replace existing file?");
        // The caption is the file's title, the part after the last backslash, which answerSaveFile
        // fills in.
        EXPECT_EQ(messageBoxes[0].caption, "presets.reg");
        EXPECT_EQ(messageBoxes[0].style, static_cast<UINT>(MB_OKCANCEL | MB_ICONQUESTION));
        // Changed content means the file was written over.
        EXPECT_EQ(readFile(exportPath) != "old", c.replaced) << c.name;
        EXPECT_EQ(GetFileAttributesA(otherPath.c_str()) != INVALID_FILE_ATTRIBUTES, c.otherWritten) << c.name;
        closeDialog();
    }
    DeleteFileA(otherPath.c_str());
}

TEST_F(PresetExportTest, AFileThatCannotBeCreatedClosesTheDialogAndRemembersNothing) {
    // Set beforehand, so the test can show that a failed export leaves the remembered folder
    // untouched.
    setExportFolder("C:\\before\\");
    putValue(HKEY_CURRENT_USER, "A", defaultBlock());
    openDialog();
    const std::string unreachable = tempFolder + "\\no such folder\\presets.reg";
    fileAnswers = {unreachable};
    // No closing step is given, so driveDialog's checks pass only if the failed export closes the
    // dialog itself.
    exportThroughDialog();
    EXPECT_EQ(GetFileAttributesA(unreachable.c_str()), INVALID_FILE_ATTRIBUTES);
    ASSERT_EQ(saveFileDialogs.size(), 1u);
    // The remembered folder is offered as the starting folder.
    EXPECT_EQ(saveFileDialogs[0].initialFolder, "C:\\before\\");
    DWORD type = 0;
    EXPECT_EQ(makerString(HKEY_CURRENT_USER, "PresetsExportDir", type), "C:\\before\\");
    EXPECT_FALSE(valueExists(HKEY_CURRENT_USER, "NotSaved"));
}

TEST_F(PresetExportTest, CraftedNamesRoundTripThroughTheRegistryEditor) {
    // An empty name must be written as the default value "@". Backslashes and quotes must be
    // escaped so the registry editor reads them back.
    const std::vector<std::pair<std::string, Bytes>> presets = {
        {"", blockWithRadius(1)},
        {"back\\slash\\", blockWithRadius(2)},
        {"say \"hi\"", blockWithRadius(3)},
        {"x\"=hex:00", blockWithRadius(4)},
    };
    for (const auto& preset : presets)
        putValue(HKEY_CURRENT_USER, preset.first, preset.second);
    // a name no script line can carry, shaped to open a key of its own
    const std::string injection = std::string("e\r\n[HKEY_CURRENT_USER\\") + testInjectedKey + "]\r\n";
    // The check on the name's length keeps it under 64 characters.
    ASSERT_LT(injection.size(), 64u);
    putValue(HKEY_CURRENT_USER, injection, blockWithRadius(5));
    openDialog();
    fileAnswers = {exportPath};
    exportThroughDialog();

    std::string script = readFile(exportPath);
    // The quotes inside the name appear escaped with a backslash.
    EXPECT_NE(script.find(hexLine("\"say \\\"hi\\\"\"", blockWithRadius(3))), std::string::npos);
    EXPECT_NE(script.find(hexLine("\"back\\\\slash\\\\\"", blockWithRadius(2))), std::string::npos);
    EXPECT_NE(script.find(hexLine("@", blockWithRadius(1))), std::string::npos);
    // The injected name is left out entirely, not written in a broken form.
    EXPECT_EQ(script.find("Injected"), std::string::npos);

    // imported into a key of its own, the script gives back exactly the names and bytes
    const std::string header = std::string("[HKEY_CURRENT_USER\\") + testPresetKey + "]";
    const size_t at = script.find(header);
    ASSERT_NE(at, std::string::npos);
    // Points the script at a key of its own, so the import cannot change the test key it was
    // exported from.
    script.replace(at, header.size(), std::string("[HKEY_CURRENT_USER\\") + testImportKey + "]");
    const std::string importPath = tempFolder + "\\import.reg";
    std::ofstream(importPath, std::ios::binary) << script;
    ASSERT_TRUE(importWithRegistryEditor(importPath));
    DeleteFileA(importPath.c_str());

    // Exactly the four crafted presets come back. The injected name is not among them.
    EXPECT_EQ(valuesOf(testImportKey), presets);
    HKEY injected = nullptr;
    // No key was created from the text inside the injected name.
    EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, testInjectedKey, 0, KEY_READ, &injected), ERROR_SUCCESS);
}

}  // namespace
