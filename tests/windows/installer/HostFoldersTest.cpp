// Finding host editors' plug-in folders in a real registry, with keys and
// folders made by the tests.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "installer/HostFolders.h"
#include "installer/RegistryScan.h"

namespace {

// path is relative to the test's temp folder; addMakerFolder is copied from the table entry.
struct Found {
    std::string path;
    int addMakerFolder;
};

class HostFolders : public ::testing::Test {
protected:
    // The entries below the test's folder: the registry of the test machine
    // may hold real editors' folders too.
    std::vector<Found> ours() const {
        // The prefix is compared without case because the scan re-capitalises the path components
        // it stores.
        std::vector<Found> found;
        for (int i = 0; i < candidateCount(table); ++i)
            if (_strnicmp(table.entries[i].path, temp.path().c_str(), temp.path().size()) == 0)
                found.push_back({table.entries[i].path + temp.path().size(), table.entries[i].addMakerFolder});
        return found;
    }
    void scan(const char* pattern) { scanRegistryTree(table, "software", company.c_str(), pattern); }
    std::string key(const std::string& below) const {
        return "Software\\" + company + (below.empty() ? "" : "\\" + below);
    }

    // A unique company key keeps each test's scan limited to the keys it made.
    const std::string company = uniqueName("GlissadeTestCo");
    TempFolder temp;
    RegistryFixture registry;
    // Zero-filled, so the table starts with no candidates.
    FolderCandidates table = {};
};

TEST_F(HostFolders, QuotedPlugInFolderIsCapitalisedAndGetsTheMakerFolder) {
    const std::string folder = temp.make("photoshop 7\\PLUG-INS");
    // The surrounding quotes must be stripped, and each path component is capitalised in the
    // result.
    registry.setText(HKEY_LOCAL_MACHINE, key("Photoshop\\7.0"), "PluginPath", "\"" + folder + "\"");
    scan("photoshop");
    const std::vector<Found> found = ours();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].path, "Photoshop 7\\Plug-Ins\\");
    EXPECT_EQ(found[0].addMakerFolder, 1);
}

// A folder ending in "Oakhurst" is expected as its parent, re-capitalised to "Plug-Ins".
TEST_F(HostFolders, MakersOwnFolderIsCutToItsParent) {
    const std::string folder = temp.make("Editor\\Plug-ins\\Oakhurst");
    registry.setText(HKEY_CURRENT_USER, key(""), "PluginsDir", folder);
    scan("");
    const std::vector<Found> found = ours();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].path, "Editor\\Plug-Ins\\");
    EXPECT_EQ(found[0].addMakerFolder, 1);
}

// One folder under HKCU, HKLM and HKEY_USERS\.default, once with a stray trailing quote, must give
// a single entry.
TEST_F(HostFolders, SameFolderInEveryRootIsEnteredOnce) {
    const std::string folder = temp.make("Paint\\Plugins");
    registry.setText(HKEY_CURRENT_USER, key("Paint 9"), "PlugInDir", folder);
    registry.setText(HKEY_LOCAL_MACHINE, key("Paint 9"), "PlugInDir", folder + "\"");
    registry.setText(HKEY_USERS, ".default\\" + key("Paint 9"), "PlugInDir", folder);
    scan("paint");
    ASSERT_EQ(ours().size(), 1u);
    EXPECT_EQ(ours()[0].path, "Paint\\Plugins\\");
}

// Only "Directory3" should be found: the expandable and binary values, the Illustrator key that
// the "photoshop" pattern does not match, and the "Version" value name are all ignored, even
// though each names an existing folder.
TEST_F(HostFolders, OnlyTextValuesOfPlugInKeysAndNamesCount) {
    const std::string expanded = temp.make("Expanded");
    const std::string binary = temp.make("Binary");
    const std::string illustrator = temp.make("Illustrator");
    const std::string version = temp.make("Version");
    const std::string directory = temp.make("Directory3");
    registry.setText(HKEY_CURRENT_USER, key("Photoshop"), "PluginPath", expanded, REG_EXPAND_SZ);
    registry.setBinary(HKEY_CURRENT_USER, key("Photoshop"), "PluginPath2",
                       std::vector<BYTE>(binary.begin(), binary.end()));
    registry.setText(HKEY_CURRENT_USER, key("Illustrator\\Plug-ins"), "Path", illustrator);
    registry.setText(HKEY_CURRENT_USER, key("Photoshop\\Settings"), "Version", version);
    registry.setText(HKEY_CURRENT_USER, key("Photoshop\\Settings"), "Directory3", directory);
    scan("photoshop");
    const std::vector<Found> found = ours();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].path, "Directory3\\");
}

// A value naming an existing file yields that file's folder; a file in a folder that does not
// exist yields nothing.
TEST_F(HostFolders, FilePathIsShortenedToItsFolder) {
    const std::string folder = temp.make("Fireworks\\plug-ins");
    writeFile(folder + "readme.txt", "read me");
    registry.setText(HKEY_CURRENT_USER, key("Plug-ins"), "A", folder + "readme.txt");
    registry.setText(HKEY_CURRENT_USER, key("Plug-ins"), "B", temp.path() + "Missing\\readme.txt");
    scan("");
    const std::vector<Found> found = ours();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].path, "Fireworks\\Plug-Ins\\");
}

// Twenty-one values, F101 to F121; the table keeps the first 20 in value order, so F121 is
// dropped.
TEST_F(HostFolders, TheTwentyFirstFolderIsDropped) {
    for (int i = 1; i <= 21; ++i) {
        const std::string name = "Plug" + std::to_string(100 + i);
        registry.setText(HKEY_CURRENT_USER, key("Many"), name.c_str(), temp.make("F" + std::to_string(100 + i)));
    }
    scan("");
    const std::vector<Found> found = ours();
    ASSERT_EQ(found.size(), 20u);
    EXPECT_EQ(found[0].path, "F101\\");
    EXPECT_EQ(found[19].path, "F120\\");
    EXPECT_EQ(candidateCount(table), 20);
}

// "Plug-ins" is level 1 and L2 to L20 follow, so path is 20 levels below the company key and
// shallower is 19.
TEST_F(HostFolders, KeysDeeperThanNineteenLevelsAreNotSearched) {
    std::string path = "Plug-ins";
    for (int depth = 2; depth <= 20; ++depth)
        path += "\\L" + std::to_string(depth);
    std::string shallower = path.substr(0, path.rfind('\\'));
    registry.setText(HKEY_CURRENT_USER, key(shallower), "Dir", temp.make("Level19"));
    registry.setText(HKEY_CURRENT_USER, key(path), "Dir", temp.make("Level20"));
    scan("");
    const std::vector<Found> found = ours();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].path, "Level19\\");
}

TEST_F(HostFolders, ProgramsAndSettingsFilesOfKnownEditorsAreSearchedInOrder) {
    const std::string photoshop = temp.make("Photoshop\\Plug-ins");
    const std::string fireworks = temp.make("Fireworks\\Plug-ins");
    const std::string igrafx = temp.make("iGrafx\\Plugin");
    const std::string painterPlugins = temp.make("Painter\\Plugins");
    const std::string painter = temp.make("Painter");

    // Painter's settings: a malformed path first, then the well-formed one
    std::string settings = "SET\x01";
    // Each entry is written as the byte 0x80, a one-byte length, the text and a NUL; this one
    // claims 5 characters but holds 8.
    settings += std::string("\x80\x05", 2) + "C:\\Wrong" + '\0';
    // temp.make returns the folder with a trailing backslash, which the settings file stores
    // without.
    const std::string stored = painterPlugins.substr(0, painterPlugins.size() - 1);
    settings += '\x80';
    settings += static_cast<char>(stored.size());
    settings += stored + '\0';
    writeFile(painter + "painter.set", settings);

    // A unique subkey under the real Photoshop key, so the search finds the test's own value.
    const std::string photoshopKey = "Software\\Adobe\\Photoshop\\" + uniqueName("GlissadeTest");
    registry.setText(HKEY_CURRENT_USER, photoshopKey, "PluginPath", photoshop);
    // The App Paths entry gives Fireworks' program folder; its "Plug-ins" subfolder is what should
    // be found.
    registry.setText(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\fireworks.exe",
                     nullptr, temp.path() + "Fireworks\\Fireworks.exe");
    // The quoted program path comes from the open command of the file class.
    registry.setText(HKEY_CLASSES_ROOT, "PI3.Image\\shell\\open\\command", nullptr,
                     "\"" + temp.path() + "iGrafx\\iGrafx.exe\" \"%1\"");
    registry.setText(HKEY_CLASSES_ROOT, "PainterFile\\shell\\open\\command", nullptr,
                     "\"" + painter + "Painter.exe\" \"%1\"");

    findHostFolders(table);
    const std::vector<Found> found = ours();
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0].path, "Photoshop\\Plug-Ins\\");
    EXPECT_EQ(found[1].path, "Fireworks\\Plug-Ins\\");
    // "iGrafx" comes back as "Igrafx"; this is the one entry expected without the maker folder.
    EXPECT_EQ(found[2].path, "Igrafx\\Plugin\\");
    EXPECT_EQ(found[3].path, "Painter\\Plugins\\");
    EXPECT_EQ(found[0].addMakerFolder, 1);
    EXPECT_EQ(found[1].addMakerFolder, 1);
    EXPECT_EQ(found[2].addMakerFolder, 0);
    EXPECT_EQ(found[3].addMakerFolder, 1);
}

// The folder is taken from the quoted program path in the command's default value, with its
// trailing backslash.
TEST_F(HostFolders, ProgramFolderComesFromTheCommandsDefaultValue) {
    registry.setText(HKEY_CURRENT_USER, key("Tool\\shell\\open\\command"), nullptr,
                     "\"" + temp.path() + "Tool\\tool.exe\" /open \"%1\"");
    // One more than registryTextLength, so the longest registry text still fits with its
    // terminator.
    char folder[registryTextLength + 1] = {};
    ASSERT_TRUE(readRegistryFolder(HKEY_CURRENT_USER, key("Tool").c_str(), "shell\\open\\command", folder));
    EXPECT_EQ(std::string(folder), temp.path() + "Tool\\");
    EXPECT_FALSE(readRegistryFolder(HKEY_CURRENT_USER, key("Missing").c_str(), "shell\\open\\command", folder));
}

}  // namespace
