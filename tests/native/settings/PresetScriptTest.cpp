// The registry script lines of the preset export, read back by a small parser
// that unescapes names as the registry editor does.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "plugin/settings/ParameterBlock.h"
#include "plugin/settings/PresetNames.h"

namespace {

// The parser's result: ok stays false unless the whole line parsed and ended in CRLF, unnamed
// marks an @ line, and name holds the name with its escapes already removed.
struct ParsedValue {
    bool ok = false;
    bool unnamed = false;
    std::string name;
    std::vector<uint8_t> bytes;
};

// Only digits and lowercase a to f count, so a line that spells bytes in uppercase fails to parse;
// anything else gives -1.
int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// One value line as the registry editor reads it: a quoted name with \\ and \"
// escapes (or @), then =hex: and comma-separated byte pairs up to CRLF.
ParsedValue parseLine(const std::string& line) {
    // Every early return hands back this value with ok still false, so any malformed part makes
    // the whole line fail.
    ParsedValue value;
    size_t i = 0;
    if (line.compare(0, 1, "@") == 0) {
        value.unnamed = true;
        i = 1;
    } else {
        // An empty line also lands here, because comparing its empty first character with "@" does
        // not match.
        if (line.empty() || line[0] != '"')
            return value;
        // A backslash takes the next character as part of the name, and that character must be a
        // backslash or a quote, so an escaped quote never ends the name: "a\"b" reads back as a"b.
        for (i = 1; i < line.size() && line[i] != '"'; ++i) {
            if (line[i] == '\\') {
                if (++i == line.size() || (line[i] != '\\' && line[i] != '"'))
                    return value;
            }
            value.name += line[i];
        }
        // The line ran out before a closing quote.
        if (i == line.size())
            return value;
        ++i;
    }
    if (line.compare(i, 5, "=hex:") != 0)
        return value;
    i += 5;
    // Reads two hex digits per byte, then skips one comma if present. For "ff,00,7a\r\n" this
    // gives 255, 0 and 122, then stops at the carriage return.
    while (i + 1 < line.size() && line[i] != '\r') {
        const int high = hexDigit(line[i]), low = hexDigit(line[i + 1]);
        if (high < 0 || low < 0)
            return value;
        value.bytes.push_back(static_cast<uint8_t>(high * 16 + low));
        i += 2;
        if (line[i] == ',')
            ++i;
    }
    // Exactly CRLF must remain, so trailing text, a missing line end or a lone odd digit makes the
    // line fail.
    value.ok = line.compare(i, std::string::npos, "\r\n") == 0;
    return value;
}

// The header names the given key below HKEY_CURRENT_USER, and its blank lines are part of the
// expected text.
TEST(RegistryScript, HeaderNamesTheKeyBelowTheCurrentUser) {
    EXPECT_EQ(registryScriptHeader("Software\\Oakhurst\\Glissade"),
              "REGEDIT4\r\n\r\n\r\n[HKEY_CURRENT_USER\\Software\\Oakhurst\\Glissade]\r\n\r\n");
}

TEST(RegistryScript, DefaultBlockLineMatchesTheDocumentedExample) {
    std::string line;
    ASSERT_TRUE(registryScriptLine("A", defaultParameterBlock, parameterBlockSize, line));
    std::string expected = "\"A\"=hex:39,b5,4c,05,14,01,14,a0,10,08";
    // Ten given bytes plus 54 zero bytes make 64, so this only holds while parameterBlockSize is
    // 64.
    for (int i = 0; i < 54; ++i)
        expected += ",00";
    EXPECT_EQ(line, expected + "\r\n");
}

// Only the count passed is written; a count of zero leaves nothing between "=hex:" and CRLF.
TEST(RegistryScript, ShortValuesWriteOnlyTheirOwnBytes) {
    const uint8_t data[] = {0xff, 0x00, 0x7a};
    std::string line;
    ASSERT_TRUE(registryScriptLine("C", data, 3, line));
    EXPECT_EQ(line, "\"C\"=hex:ff,00,7a\r\n");
    ASSERT_TRUE(registryScriptLine("Empty", data, 0, line));
    EXPECT_EQ(line, "\"Empty\"=hex:\r\n");
}

// Only backslashes and quotes are escaped, each by one backslash in front, so the two characters
// \" become four.
TEST(RegistryScript, QuotesAndBackslashesAreEscaped) {
    const struct {
        const char* name;
        const char* quoted;
    } cases[] = {
        {"plain", "plain"},
        {"say \"hi\"", "say \\\"hi\\\""},
        {"back\\slash", "back\\\\slash"},
        {"ends in \\", "ends in \\\\"},
        {"\\\"", "\\\\\\\""},
    };
    for (const auto& c : cases) {
        std::string quoted;
        ASSERT_TRUE(quoteScriptName(c.name, quoted)) << c.name;
        EXPECT_EQ(quoted, c.quoted) << c.name;
    }
}

TEST(RegistryScript, NamesRoundTripThroughTheParser) {
    // Some of these names look like a value line or a key header; they must still come back
    // unchanged, which shows the escaping keeps them inside the quotes.
    const std::string names[] = {
        "A",
        "  >Kept",
        "say \"hi\"",
        "C:\\presets\\",
        "x\"=hex:00",
        "\\\\\"\"\\",
        "]\"[HKEY_CURRENT_USER\\Software\\Other]",
    };
    // The data holds both 00 and ff, so the smallest and largest byte values both survive the
    // round trip.
    const uint8_t data[] = {0x39, 0xb5, 0x00, 0xff};
    for (const std::string& name : names) {
        std::string line;
        ASSERT_TRUE(registryScriptLine(name.c_str(), data, 4, line)) << name;
        const ParsedValue parsed = parseLine(line);
        ASSERT_TRUE(parsed.ok) << line;
        EXPECT_FALSE(parsed.unnamed);
        EXPECT_EQ(parsed.name, name);
        EXPECT_EQ(parsed.bytes, std::vector<uint8_t>(data, data + 4));
    }
}

// The empty name is written as @, and the parser marks it as unnamed.
TEST(RegistryScript, TheUnnamedValueIsWrittenAsAt) {
    const uint8_t data[] = {0x01};
    std::string line;
    ASSERT_TRUE(registryScriptLine("", data, 1, line));
    EXPECT_EQ(line, "@=hex:01\r\n");
    EXPECT_TRUE(parseLine(line).unnamed);
}

// A name with a CR or LF is refused, and the output string must be left exactly as it was.
TEST(RegistryScript, NamesWithLineBreaksAreRefused) {
    const uint8_t data[] = {0x01};
    // The last name would otherwise start a new key section in the script.
    for (const char* name : {"two\nlines", "carriage\rreturn", "x\r\n[HKEY_CURRENT_USER\\Software\\Injected]\r\n"}) {
        std::string line = "untouched";
        EXPECT_FALSE(registryScriptLine(name, data, 1, line));
        EXPECT_EQ(line, "untouched");
    }
}

}  // namespace
