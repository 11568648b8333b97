// Upper-case resource names become readable file and preset names.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <ostream>
#include <string>

#include "skin/DisplayName.h"

namespace {

std::string converted(const char* name) {
    char buffer[64] = {};
    std::strncpy(buffer, name, sizeof buffer - 1);
    return displayNameFromResourceName(buffer);
}

struct NameCase {
    const char* stored;
    const char* shown;
};

void PrintTo(const NameCase& c, std::ostream* out) {
    *out << '"' << c.stored << '"';
}

// Test names from the stored name, its punctuation spelt out.
std::string caseName(const ::testing::TestParamInfo<NameCase>& info) {
    std::string name = "n" + std::to_string(info.index) + "_";
    for (const char* p = info.param.stored; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? std::string(1, *p) : std::string("x");
    return name;
}

class DisplayName : public ::testing::TestWithParam<NameCase> {};

TEST_P(DisplayName, FollowsTheRule) {
    EXPECT_EQ(converted(GetParam().stored), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Names, DisplayName,
    ::testing::Values(NameCase{"GLISSADE.CHM", "Glissade.chm"}, NameCase{"DEFAULT", "Default"},
                      NameCase{"HIGH_DETAIL", "High Detail"},
                      // a double underscore joins the words; the period and the 8 keep the extension low
                      NameCase{"MY__PLUGIN.8BF", "MyPlugin.8bf"}, NameCase{"2_IN_1", "2 In 1"},
                      NameCase{"PLUG-IN", "Plug-In"}, NameCase{"A:B", "Ab"}, NameCase{"O'NEIL", "O'neil"},
                      // the last character is never examined
                      NameCase{"SOFT_", "Soft_"},
                      // a third underscore becomes a space after the pair is joined
                      NameCase{"A___B", "A B"}, NameCase{"X__", "X"}, NameCase{"", ""}),
    caseName);

TEST(FolderPart, EndsAtTheLastBackslash) {
    EXPECT_EQ(folderPartLength("C:\\Editor\\Plug-ins\\Glissade.8bf"), 19);
    EXPECT_EQ(folderPartLength("C:\\Glissade.8bf"), 3);
    // the first character is not searched, and a name without a folder stays whole
    EXPECT_EQ(folderPartLength("\\Glissade.8bf"), 13);
    EXPECT_EQ(folderPartLength("Glissade.8bf"), 12);
}

}  // namespace
