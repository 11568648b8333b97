// The name rules of the preset list: resource names, prefixes and trailing spaces.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "plugin/settings/PresetNames.h"

namespace {

struct NameCase {
    const char* input;
    const char* expected;
};

std::string resourceName(const char* text) {
    char buffer[prefixBufferSize];
    std::strcpy(buffer, text);
    return resourceNameFromDisplayName(buffer);
}

std::string stripped(const char* text) {
    char buffer[prefixBufferSize];
    std::strcpy(buffer, text);
    return stripPresetPrefix(buffer);
}

TEST(ResourceNameFromDisplayName, UpperCasesAndJoinsWordsButKeepsALastSpace) {
    const NameCase cases[] = {
        {"Default", "DEFAULT"},
        {"High Detail", "HIGH_DETAIL"},
        {"Soft ", "SOFT "},
        {"Two  Spaces", "TWO__SPACES"},
        {"a b c ", "A_B_C "},
        {" ", " "},
        {"", ""},
        {"Mix3d-Case_ok", "MIX3D-CASE_OK"},
        // only ASCII letters change case
        {"caf\xe9", "CAF\xe9"},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(resourceName(c.input), c.expected) << '"' << c.input << '"';
}

TEST(StripPresetPrefix, DropsOneLeadingMarkAndAllTrailingSpaces) {
    const NameCase cases[] = {
        {">A", "A"},
        {"?Broken", "Broken"},
        {">My Preset   ", "My Preset"},
        {"Plain", "Plain"},
        // spaces in front stay, and so does a mark after them
        {"  >Kept  ", "  >Kept"},
        {">>Twice", ">Twice"},
        {"?>", ">"},
        {"   ", ""},
        {">", ""},
        {"", ""},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(stripped(c.input), c.expected) << '"' << c.input << '"';
}

TEST(PrefixName, PutsTheMarkInFront) {
    char name[prefixBufferSize] = "A";
    EXPECT_STREQ(prefixName(name, sizeof name, '>'), ">A");
    char empty[prefixBufferSize] = "";
    EXPECT_STREQ(prefixName(empty, sizeof empty, '?'), "?");
}

TEST(PrefixName, CutsTheResultToTheBuffer) {
    // a stored name of 63 characters fills a value-name buffer; with its mark it needs 65 bytes
    char name[presetBufferSize];
    std::memset(name, 'n', sizeof name - 1);
    name[sizeof name - 1] = '\0';
    char guarded[presetBufferSize + 8];
    std::memset(guarded, '#', sizeof guarded);
    std::memcpy(guarded, name, sizeof name);
    prefixName(guarded, presetBufferSize, '>');
    EXPECT_EQ(std::string(guarded), ">" + std::string(62, 'n'));
    EXPECT_EQ(guarded[presetBufferSize], '#');
}

}  // namespace
