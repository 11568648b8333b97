// The text rules applied to folder paths from the registry.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "installer/FolderText.h"

namespace {

struct TextCase {
    std::string in;
    std::string out;
};

// The buffer is 200 characters longer than folderPathLength, so texts past the path limit (450
// characters below) reach the rule whole. strncpy stops one short of the end, keeping a
// terminating zero, and the rule edits the buffer in place.
template <void (*Rule)(char*)>
std::string applied(const std::string& text) {
    char buffer[folderPathLength + 200] = {};
    std::strncpy(buffer, text.c_str(), sizeof buffer - 1);
    Rule(buffer);
    return buffer;
}

TEST(RemoveLeadingNonLetters, KeepsTextFromTheFirstLetter) {
    // Spaces, digits and quotes before the first letter go, while a quote after it stays. A text
    // with no letter at all becomes empty.
    const TextCase cases[] = {
        {"C:\\Editor\\", "C:\\Editor\\"},
        {"\"C:\\Editor\\\"", "C:\\Editor\\\""},
        {"  12 d:\\x", "d:\\x"},
        {"1234\\", ""},
        {"", ""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(applied<removeLeadingNonLetters>(c.in), c.out) << c.in;
}

TEST(RemoveLeadingNonLetters, CutsToThreeHundredNinetyCharactersFirst) {
    // the letters after the cut are gone, so only the one inside it is left
    EXPECT_EQ(applied<removeLeadingNonLetters>(std::string(389, ' ') + "C:\\Editor"), "C");
    // 390 quotes fill the cut entirely, leaving no letter and so an empty text.
    EXPECT_EQ(applied<removeLeadingNonLetters>(std::string(390, '"') + "C:\\Editor"), "");
    // a text that starts with a letter is not cut
    const std::string long_(450, 'a');
    EXPECT_EQ(applied<removeLeadingNonLetters>(long_), long_);
}

TEST(CapitaliseFolder, UpperCaseStartsEveryWord) {
    // A letter after any non-letter (a backslash, space, hyphen, underscore or digit) is
    // upper-cased and every other letter lowered, so x2y becomes X2Y.
    const TextCase cases[] = {
        {"c:\\program files\\adobe\\photoshop 7.0\\plug-ins\\", "C:\\Program Files\\Adobe\\Photoshop 7.0\\Plug-Ins\\"},
        {"C:\\EDITOR\\PLUGINS\\", "C:\\Editor\\Plugins\\"},
        {"d:\\jasc_paint\\x2y\\", "D:\\Jasc_Paint\\X2Y\\"},
        {"", ""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(applied<capitaliseFolder>(c.in), c.out) << c.in;
}

TEST(CutAtMakerFolder, AFolderInsideTheMakersFolderBecomesItsParent) {
    // A folder name starting with oakhurst is cut away along with everything after it, leaving the
    // backslash before it. A text that starts with the name itself stays whole.
    const TextCase cases[] = {
        {"c:\\editor\\plug-ins\\oakhurst", "c:\\editor\\plug-ins\\"},
        {"c:\\editor\\plug-ins\\oakhurst\\filters", "c:\\editor\\plug-ins\\"},
        {"c:\\oakhurst", "c:\\"},
        // only a folder name that starts with the prefix counts
        {"c:\\soakhill\\plug-ins", "c:\\soakhill\\plug-ins"},
        // the first occurrence decides
        {"c:\\soakh\\oakhurst", "c:\\soakh\\oakhurst"},
        {"oakhurst\\x", "oakhurst\\x"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(applied<cutAtMakerFolder>(c.in), c.out) << c.in;
}

TEST(FolderOfCommand, GivesTheProgramsFolder) {
    struct CommandCase {
        std::string command;
        bool found;
        std::string folder;
    };
    // The command is cut just after the last backslash before its final character, leaving the
    // program's folder. A command without a drive path, a network path or an empty text reports
    // false.
    const CommandCase cases[] = {
        {"\"C:\\Program Files\\Painter\\painter.exe\" \"%1\"", true, "C:\\Program Files\\Painter\\"},
        {"C:\\Fireworks\\fireworks.exe", true, "C:\\Fireworks\\"},
        // a backslash in the last place is not used
        {"C:\\Tools\\", true, "C:\\"},
        {"editor.exe %1", false, ""},
        {"\\\\server\\share\\editor.exe", false, ""},
        {"", false, ""},
        {"\\", false, ""},
    };
    for (const CommandCase& c : cases) {
        char buffer[folderPathLength] = {};
        std::strncpy(buffer, c.command.c_str(), sizeof buffer - 1);
        EXPECT_EQ(folderOfCommand(buffer), c.found) << c.command;
        if (c.found) {
            EXPECT_EQ(std::string(buffer), c.folder) << c.command;
        }
    }
}

TEST(IsFolderValue, AcceptsDrivePathsUnderPlugInKeysOrNames) {
    struct ValueCase {
        const char* keyPath;
        const char* name;
        const char* data;
        const char* pattern;
        bool accepted;
    };
    // Data must begin with a drive letter and the pattern must occur in the key path, where an
    // empty pattern matches any key. The key must end in Plug-Ins with an unnamed value, or the
    // value's name must be among those accepted.
    const ValueCase cases[] = {
        {"software\\adobe\\photoshop\\7.0\\Plug-Ins", "", "C:\\PS\\", "photoshop", true},
        {"software\\Adobe\\Photoshop\\7.0", "PluginPath", "C:\\PS\\", "photoshop", true},
        {"software\\jasc\\paint shop pro\\8", "Directory2", "C:\\PSP\\", "paint", true},
        {"software\\jasc\\paint shop pro\\8", "Directory4", "C:\\PSP\\", "paint", false},
        {"software\\adobe\\illustrator\\plug-ins", "PluginPath", "C:\\AI\\", "photoshop", false},
        {"software\\oakhurst", "PluginsDir", "C:\\PS\\", "", true},
        {"software\\oakhurst", "PluginsDir", "PS\\", "", false},
        {"software\\oakhurst", "PluginsDir", "", "", false},
        {"software\\oakhurst", "Version", "C:\\PS\\", "", false},
    };
    for (const ValueCase& c : cases)
        EXPECT_EQ(isFolderValue(c.keyPath, c.name, c.data, c.pattern), c.accepted)
            << c.keyPath << " " << c.name << " " << c.data;
}

TEST(AppendFolderName, AddsOneSeparatorAndRefusesWhatDoesNotFit) {
    // The joining backslash is added only when the folder lacks one. C:\Editor\plugs is 15
    // characters plus the zero, exactly 16.
    char folder[16] = "C:\\Editor";
    EXPECT_TRUE(appendFolderName(folder, sizeof folder, "plugs"));
    EXPECT_STREQ(folder, "C:\\Editor\\plugs");  // 15 characters and the zero: full

    char full[16] = "C:\\Editor\\";
    // C:\Editor\plugin would need 17 bytes with its zero, so it is refused and the folder is left
    // as it was.
    EXPECT_FALSE(appendFolderName(full, sizeof full, "plugin"));
    EXPECT_STREQ(full, "C:\\Editor\\");
    EXPECT_TRUE(appendFolderName(full, sizeof full, "plugs"));
    EXPECT_STREQ(full, "C:\\Editor\\plugs");
}

}  // namespace
