// Entering found folders into the candidate table, against a made-up file
// system of folders that exist.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "installer/FolderCandidates.h"

namespace {

std::set<std::string> existing;  // folder names in lower case: the file system ignores case
std::set<std::string> asked;

std::string lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Like entering a folder on Windows: a trailing backslash does not matter.
bool fakeFolderTest(const char* folder) {
    asked.insert(folder);
    std::string name = lower(folder);
    if (name.size() > 3 && name.back() == '\\')
        name.pop_back();
    return existing.count(name) > 0;
}

class AddCandidate : public ::testing::Test {
protected:
    void SetUp() override {
        existing.clear();
        for (const char* folder : {"C:\\Program Files\\Adobe\\Photoshop\\Plug-Ins", "C:\\Fireworks\\plug-ins",
                                   "C:\\PS\\Plug-ins\\Oakhurst", "C:\\Program Files\\iGrafx\\plugin", "C:\\"})
            existing.insert(lower(folder));
        asked.clear();
    }
    bool add(const std::string& path) { return addCandidate(table, path.c_str(), fakeFolderTest); }

    FolderCandidates table = {};
};

TEST_F(AddCandidate, NormalisesAnExistingFolder) {
    struct Case {
        const char* found;
        const char* entered;
        int addMakerFolder;
    };
    const Case cases[] = {
        // closing quote after the final backslash
        {"C:\\Program Files\\Adobe\\Photoshop\\Plug-Ins\\\"", "C:\\Program Files\\Adobe\\Photoshop\\Plug-Ins\\", 1},
        // a file in the folder
        {"C:\\FIREWORKS\\PLUG-INS\\README.TXT", "C:\\Fireworks\\Plug-Ins\\", 1},
        // the maker's own folder is replaced by its parent
        {"C:\\PS\\Plug-ins\\Oakhurst\\", "C:\\Ps\\Plug-Ins\\", 1},
        {"C:\\Program Files\\iGrafx\\plugin", "C:\\Program Files\\Igrafx\\Plugin\\", 0},
    };
    for (const Case& c : cases) {
        table = {};
        ASSERT_TRUE(add(c.found)) << c.found;
        EXPECT_STREQ(table.entries[0].path, c.entered);
        EXPECT_EQ(table.entries[0].addMakerFolder, c.addMakerFolder) << c.found;
    }
}

TEST_F(AddCandidate, DropsWhatIsNoExistingFolderBelowADriveRoot) {
    // the folder holding the named file does not exist: no climbing further up
    EXPECT_FALSE(add("C:\\Fireworks\\missing\\readme.txt"));
    EXPECT_EQ(asked.count("C:\\Fireworks\\missing"), 0u);
    EXPECT_EQ(asked.count("C:\\Fireworks"), 0u);
    // a drive root exists but is never proposed, nor is a short garbage text
    EXPECT_FALSE(add("C:\\"));
    EXPECT_FALSE(add("C:\\x"));
    EXPECT_FALSE(add(""));
    EXPECT_EQ(candidateCount(table), 0);
}

TEST_F(AddCandidate, EntersEachFolderOnceAndAtMostTwenty) {
    EXPECT_TRUE(add("C:\\Fireworks\\plug-ins"));
    EXPECT_FALSE(add("c:\\fireworks\\PLUG-INS\\"));
    EXPECT_EQ(candidateCount(table), 1);

    for (int i = 0; i < 20; ++i)
        existing.insert(lower("D:\\Editor " + std::to_string(i)));
    for (int i = 0; i < 19; ++i)
        EXPECT_TRUE(add("D:\\Editor " + std::to_string(i))) << i;
    EXPECT_EQ(candidateCount(table), 20);
    EXPECT_FALSE(add("D:\\Editor 19"));
    EXPECT_EQ(candidateCount(table), 20);
    EXPECT_STREQ(table.entries[19].path, "D:\\Editor 18\\");
}

TEST_F(AddCandidate, RefusesPathsTooLongForTheTable) {
    const std::string longest = "D:\\" + std::string(folderPathLength - 5, 'a');  // 398 characters
    const std::string tooLong = longest + "b";                                    // its backslash would not fit
    existing.insert(lower(longest));
    existing.insert(lower(tooLong));
    EXPECT_FALSE(add(tooLong));
    EXPECT_FALSE(add(std::string(5000, 'x')));
    ASSERT_TRUE(add(longest));
    EXPECT_EQ(std::string(table.entries[0].path).size(), static_cast<size_t>(folderPathLength - 1));
}

}  // namespace
