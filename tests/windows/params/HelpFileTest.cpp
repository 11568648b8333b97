// Writing out and opening the carried help file, with a copy of the built
// plug-in in a folder of the test's own.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "plugin/params/HelpFile.h"
#include "skin/ShellOpen.h"

// Defined in another translation unit. SetUp copies the file it names into the test's own folder
// and loads the copy, so help files land beside the copy and never beside the build output.
extern const char* pluginPath;

namespace {

// Every target the opener was handed, in call order. It is shared by all tests in this file, so
// SetUp clears it before each one.
std::vector<std::string> openedFiles;

// Passed to openHelpFile as the opener. It launches nothing and only records the path. It returns
// 42 only when asked for SW_SHOWMAXIMIZED, and 0 for any other show command.
INT_PTR recordingOpener(HWND, const char* target, int showCommand) {
    openedFiles.push_back(target);
    return showCommand == SW_SHOWMAXIMIZED ? 42 : 0;
}

// Binary mode keeps CR/LF bytes as written, so a byte-for-byte comparison with the resource holds.
// A missing file reads as an empty string.
std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void writeText(const std::string& path, const std::string& content) {
    // The temporary stream truncates the file and is closed at the end of the statement, so the
    // next read sees the complete content.
    std::ofstream(path, std::ios::binary) << content;
}

// Looks the resource up by name and type in the loaded copy. An empty result makes SetUp's size
// check fail instead of a later test.
std::string carriedHelp(HMODULE module) {
    HRSRC found = FindResourceA(module, "GLISSADE.CHM", MAKEINTRESOURCEA(3000));
    if (!found)
        return {};
    // The locked pointer points into the module's image. The string copies the bytes, so the
    // result stays valid after TearDown frees the module.
    const char* data = static_cast<const char*>(LockResource(LoadResource(module, found)));
    return std::string(data, SizeofResource(module, found));
}

std::string commonFolder() {
    char windowsFolder[MAX_PATH];
    GetWindowsDirectoryA(windowsFolder, MAX_PATH);
    // Keeps the drive root from the Windows folder, e.g. "C:\WINDOWS" gives "C:\" and then
    // "C:\Documents and Settings\...". The result has no trailing separator.
    return std::string(windowsFolder, 3) + "Documents and Settings\\All Users\\Application Data\\Oakhurst";
}

// Removes a folder and the files in it (one level).
void removeFolder(const std::string& folder) {
    WIN32_FIND_DATAA found;
    // The wildcard lists every entry of the folder. A subfolder is only removed if it is already
    // empty, which is why this works on one level only.
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            // Without this skip, the loop would try to remove the folder itself and its parent.
            if (name == "." || name == "..")
                continue;
            const std::string path = folder + "\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveDirectoryA(path.c_str());
            else
                DeleteFileA(path.c_str());
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    // The folder goes last because RemoveDirectoryA only removes an empty folder. On a folder that
    // does not exist, both calls fail quietly, which lets SetUp call this unconditionally.
    RemoveDirectoryA(folder.c_str());
}

// Each test gets a fresh folder in the temp path holding its own loaded copy of the plug-in. The
// common folder is removed before and after each test, so no test sees another's help copy.
class HelpFile : public ::testing::Test {
protected:
    void SetUp() override {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        folder = std::string(temp) + "glissade-help-test";
        // Clears leftovers from a run that stopped before TearDown.
        removeFolder(folder);
        removeFolder(commonFolder());
        // the common folder's parents exist on Windows; Wine's prefix may lack them
        CreateDirectoryA((std::string(commonFolder(), 0, 3) + "Documents and Settings").c_str(), nullptr);
        CreateDirectoryA((std::string(commonFolder(), 0, 3) + "Documents and Settings\\All Users").c_str(), nullptr);
        CreateDirectoryA(
            (std::string(commonFolder(), 0, 3) + "Documents and Settings\\All Users\\Application Data").c_str(),
            nullptr);
        // Fails if the folder survived the removal above. Otherwise a stale help copy could decide
        // the test.
        ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
        pluginCopy = folder + "\\Glissade.8bf";
        // FALSE allows overwriting. Loading this copy, not the original, makes the module's folder
        // the test folder.
        ASSERT_TRUE(CopyFileA(pluginPath, pluginCopy.c_str(), FALSE));
        module = LoadLibraryA(pluginCopy.c_str());
        ASSERT_NE(module, nullptr);
        help = carriedHelp(module);
        // More than 1000 bytes also guarantees that the bytes flipped later, at index 100 and at
        // the middle, lie inside the file.
        ASSERT_GT(help.size(), 1000u);
        openedFiles.clear();
    }
    void TearDown() override {
        // The module is null when SetUp stopped before LoadLibraryA.
        if (module)
            FreeLibrary(module);
        removeFolder(folder);
        removeFolder(commonFolder());
    }

    // Where the help file is expected when the plug-in's folder can take it.
    std::string nextToPlugin() const { return folder + "\\Glissade.chm"; }
    // Where the help file is expected when it has to fall back to the common folder.
    std::string inCommonFolder() const { return commonFolder() + "\\Glissade.chm"; }

    std::string folder, pluginCopy, help;
    HMODULE module = nullptr;
};

TEST_F(HelpFile, IsWrittenNextToThePlugInAndOpenedThere) {
    openHelpFile(module, nullptr, recordingOpener);
    // The written file must equal the carried resource exactly, not just have the same size.
    EXPECT_EQ(readFile(nextToPlugin()), help);
    ASSERT_EQ(openedFiles.size(), 1u);
    EXPECT_EQ(openedFiles[0], nextToPlugin());
    // the maker's common folder is made on the way, though nothing was written there
    EXPECT_NE(GetFileAttributesA(commonFolder().c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA(inCommonFolder().c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(HelpFile, AnEqualCopyIsNotWrittenAgain) {
    openHelpFile(module, nullptr, recordingOpener);
    // the copy dates from long ago: written again, it would date from now
    SYSTEMTIME longAgo = {2001, 1, 1, 1, 12, 0, 0, 0};
    FILETIME before = {}, after = {};
    SystemTimeToFileTime(&longAgo, &before);
    HANDLE file = CreateFileA(nextToPlugin().c_str(), FILE_WRITE_ATTRIBUTES | GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    // Only the last-write time is changed. FILE_WRITE_ATTRIBUTES on the handle is what allows it.
    ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &before));
    CloseHandle(file);
    openHelpFile(module, nullptr, recordingOpener);
    file = CreateFileA(nextToPlugin().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    GetFileTime(file, nullptr, nullptr, &after);
    CloseHandle(file);
    // An unchanged time means the second call compared the existing copy and did not write it.
    EXPECT_EQ(CompareFileTime(&before, &after), 0);
    // The equal copy is still opened on the second call.
    EXPECT_EQ(openedFiles.size(), 2u);
}

TEST_F(HelpFile, ACopyWithOtherBytesIsReplacedEvenAtTheSameSize) {
    // A file of another size must be replaced.
    writeText(nextToPlugin(), "short");
    openHelpFile(module, nullptr, recordingOpener);
    EXPECT_EQ(readFile(nextToPlugin()), help);

    std::string forged = help;
    // Changing one middle byte keeps the size equal, so a comparison by size alone would keep this
    // copy.
    forged[forged.size() / 2] ^= 0x5A;
    writeText(nextToPlugin(), forged);
    openHelpFile(module, nullptr, recordingOpener);
    EXPECT_EQ(readFile(nextToPlugin()), help);
}

TEST_F(HelpFile, GoesToTheCommonFolderWhenThePlugInFolderCannotTakeIt) {
    // a folder in the way of the file makes it impossible to write there
    ASSERT_TRUE(CreateDirectoryA(nextToPlugin().c_str(), nullptr));
    openHelpFile(module, nullptr, recordingOpener);
    // With the plug-in's folder blocked, the full resource is written into the common folder
    // instead.
    EXPECT_EQ(readFile(inCommonFolder()), help);
    ASSERT_EQ(openedFiles.size(), 1u);
    EXPECT_EQ(openedFiles[0], inCommonFolder());
}

TEST_F(HelpFile, TheCommonCopyIsOpenedFirstAndOnlyWithTheCarriedBytes) {
    CreateDirectoryA(commonFolder().c_str(), nullptr);
    std::string planted = help;
    // Index 100 is inside the file because SetUp required more than 1000 bytes. The size stays
    // that of the real file.
    planted[100] ^= 0x01;
    writeText(inCommonFolder(), planted);
    openHelpFile(module, nullptr, recordingOpener);
    // a planted file of the right size is rewritten before the shell sees it
    EXPECT_EQ(readFile(inCommonFolder()), help);
    // The copy next to the plug-in is written too, yet the opener is called only once, with the
    // common path.
    EXPECT_EQ(readFile(nextToPlugin()), help);
    ASSERT_EQ(openedFiles.size(), 1u);
    EXPECT_EQ(openedFiles[0], inCommonFolder());
}

TEST(HelpFolders, CommonFolderIsOnTheWindowsDrive) {
    char path[helpPathLength];
    ASSERT_TRUE(commonDataFolder(path, true));
    char windowsFolder[MAX_PATH];
    GetWindowsDirectoryA(windowsFolder, MAX_PATH);
    // Unlike commonFolder above, commonDataFolder ends with a separator.
    EXPECT_EQ(std::string(path),
              std::string(windowsFolder, 3) + "Documents and Settings\\All Users\\Application Data\\Oakhurst\\");
}

TEST(HelpFolders, ModuleFolderOfThisProgram) {
    char path[helpPathLength];
    ASSERT_TRUE(moduleFolder(nullptr, path, false));
    char program[MAX_PATH];
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    std::string expected = program;
    // Cutting at the last backslash, e.g. "C:\tests\run.exe" becomes "C:\tests". moduleFolder
    // gives the folder without a trailing separator.
    expected.resize(expected.rfind('\\'));
    EXPECT_EQ(std::string(path), expected);
}

}  // namespace
