// Registry texts: the input split at zero bytes into a key path, a value name
// and several values, put through the rules that pick and enter folders.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "installer/FolderText.h"
#include "tests/fuzz/FuzzChecks.h"

namespace {

// Registry buffers hold 256 bytes; a shell command becomes a folder in one.
constexpr size_t registryTextLength = 256;

std::vector<std::string> split(const uint8_t* data, size_t size) {
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            parts.emplace_back();
        else if (parts.back().size() < registryTextLength - 1)
            parts.back() += static_cast<char>(data[i]);
    }
    while (parts.size() < 3)
        parts.emplace_back();
    return parts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> parts = split(data, size);
    FolderCandidates table = {};
    for (size_t i = 2; i < parts.size(); ++i) {
        char value[registryTextLength];
        std::strcpy(value, parts[i].c_str());
        removeLeadingNonLetters(value);
        if (isFolderValue(parts[0].c_str(), parts[1].c_str(), value, ""))
            addCandidate(table, value, fuzzFolderTest);

        char command[registryTextLength + 16];
        std::strcpy(command, parts[i].c_str());
        if (folderOfCommand(command)) {
            fuzzCheck(command[1] == ':', "a program's folder is a drive path");
            if (appendFolderName(command, sizeof command, "plug-ins"))
                addCandidate(table, command, fuzzFolderTest);
        }
    }
    checkTable(table);
    return 0;
}
