// The one writer of carried files both deliverables use, on the made-up
// module: what each rule does to one file, and what the caller is told.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "TestSupport.h"
#include "skin/CarriedResource.h"

namespace {

// The resource content the fixture is expected to hold for Bravo.txt, 20 bytes; divertBravo also
// compares sizes against it.
constexpr const char* bravoBytes = "bravo: carried text\n";

// What stands in the target folder before the write.
enum class Before { nothing, otherCopy, equalCopyHeldOpen, folderInTheWay, pathTooLong };

// Claims the file only when it gets the converted name "Bravo.txt" and a resource of exactly 20
// bytes. The "taken elsewhere" row then expects written with no file on disk.
bool divertBravo(const char* fileName, const ResourceBytes& bytes) {
    return std::strcmp(fileName, "Bravo.txt") == 0 && bytes.size == std::strlen(bravoBytes);
}

struct WriteCase {
    const char* what;
    const char* name;
    Before before;
    bool keepEqualCopy;
    // With {} both entries are null and excludedCount is 0. In the rows with names it is 2, so
    // {"", "Bravo"} checks that an empty first name stops the list before "Bravo", and {"Alpha",
    // "ravo"} expects that "ravo" alone leaves out BRAVO.TXT.
    const char* excluded[2];
    bool diverted;
    CarriedWrite expected;
    const char* fileAfter;  // the bytes of Bravo.txt afterwards; nullptr: no such file
};

// Resource names are given in upper case while the checks use the written name "Bravo.txt". An
// equal copy held open without write sharing counts as written when keepEqualCopy allows it to be
// kept, and fails when it has to be rewritten.
const WriteCase writeCases[] = {
    {"a new file", "BRAVO.TXT", Before::nothing, false, {}, false, CarriedWrite::written, bravoBytes},
    {"another copy replaced", "BRAVO.TXT", Before::otherCopy, true, {}, false, CarriedWrite::written, bravoBytes},
    // an equal copy that cannot be opened for writing shows whether it was written again
    {"an equal copy kept", "BRAVO.TXT", Before::equalCopyHeldOpen, true, {}, false, CarriedWrite::written, bravoBytes},
    {"an equal copy rewritten",
     "BRAVO.TXT",
     Before::equalCopyHeldOpen,
     false,
     {},
     false,
     CarriedWrite::failed,
     bravoBytes},
    {"a folder in the way", "BRAVO.TXT", Before::folderInTheWay, false, {}, false, CarriedWrite::failed, nullptr},
    {"a path too long", "BRAVO.TXT", Before::pathTooLong, false, {}, false, CarriedWrite::passedOver, nullptr},
    {"a left-out component",
     "BRAVO.TXT",
     Before::otherCopy,
     false,
     {"Alpha", "ravo"},
     false,
     CarriedWrite::passedOver,
     "other"},
    {"an empty name ends the left-out list",
     "BRAVO.TXT",
     Before::nothing,
     false,
     {"", "Bravo"},
     false,
     CarriedWrite::written,
     bravoBytes},
    {"a file taken elsewhere", "BRAVO.TXT", Before::nothing, false, {}, true, CarriedWrite::written, nullptr},
    {"an empty resource", "DELTA.BIN", Before::nothing, false, {}, false, CarriedWrite::missing, nullptr},
    {"no such resource", "NO SUCH FILE", Before::nothing, false, {}, false, CarriedWrite::missing, nullptr},
};

TEST(CarriedResource, EachRuleOnOneFile) {
    HMODULE module = LoadLibraryExA(fixturePath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    for (const WriteCase& test : writeCases) {
        SCOPED_TRACE(test.what);
        // Each row gets its own empty folder, so no file carries over from one row to the next.
        TempFolder temp;
        std::string folder = temp.path();
        const std::string bravo = folder + "Bravo.txt";
        HANDLE held = INVALID_HANDLE_VALUE;
        switch (test.before) {
        case Before::nothing:
            break;
        case Before::otherCopy:
            writeFile(bravo, "other");
            break;
        case Before::equalCopyHeldOpen:
            writeFile(bravo, bravoBytes);
            held = CreateFileA(bravo.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(held, INVALID_HANDLE_VALUE);
            break;
        case Before::folderInTheWay:
            ASSERT_TRUE(CreateDirectoryA(bravo.c_str(), nullptr));
            break;
        case Before::pathTooLong:
            // Pads the folder to 3 characters short of carriedPathLength, so adding "Bravo.txt"
            // overflows. The padded folder is never created, and bravo still names the file in the
            // original folder.
            folder += std::string(carriedPathLength - folder.size() - 4, 'x') + "\\";
            break;
        }
        CarriedFileRules rules;
        rules.keepEqualCopy = test.keepEqualCopy;
        rules.excluded = test.excluded;
        rules.excludedCount = test.excluded[0] ? 2 : 0;
        rules.divert = test.diverted ? divertBravo : nullptr;

        EXPECT_EQ(writeCarriedResource(module, test.name, folder.c_str(), rules), test.expected);
        // The handle is held only during the write.
        if (held != INVALID_HANDLE_VALUE)
            CloseHandle(held);
        // Bravo.txt is a directory here, so there is no file content to check.
        if (test.before == Before::folderInTheWay)
            continue;
        if (test.fileAfter)
            EXPECT_EQ(readFile(bravo), test.fileAfter);
        else
            EXPECT_FALSE(fileExists(bravo));
        // The empty Delta.bin resource must never leave a file, whatever the row.
        EXPECT_FALSE(fileExists(folder + "Delta.bin"));
    }
    FreeLibrary(module);
}

TEST(CarriedResource, PathOfTheFileInAFolder) {
    char path[carriedPathLength];
    // The name is written with a capital first letter and the rest in lower case, extension
    // included.
    ASSERT_TRUE(carriedFilePath("C:\\Editor\\Plug-Ins\\", "GLISSADE.CHM", path));
    EXPECT_STREQ(path, "C:\\Editor\\Plug-Ins\\Glissade.chm");
    const std::string longFolder(carriedPathLength - 5, 'x');
    // 12 characters of name after carriedPathLength - 5 of folder do not fit, so the call fails
    // and leaves path empty.
    EXPECT_FALSE(carriedFilePath(longFolder.c_str(), "GLISSADE.CHM", path));
    EXPECT_STREQ(path, "");
}

}  // namespace
