/*
 * Expands the file-name arguments that hold * or ? into the files FindFirstFileW finds for them,
 * leaving out folders and sorting the names. Option values, and names that match nothing, pass
 * through unchanged.
 */
#include "Wildcards_win.h"

#include <windows.h>

#include <algorithm>

#include "WideText_win.h"

namespace {

bool hasWildcard(const std::string& argument) {
    return argument.find_first_of("*?") != std::string::npos;
}

std::string folderPart(const std::string& pattern) {
    const size_t separator = pattern.find_last_of("\\/:");
    return separator == std::string::npos ? std::string() : pattern.substr(0, separator + 1);
}

// The files (not folders) that `pattern` names.
std::vector<std::string> filesMatching(const std::string& pattern) {
    std::vector<std::string> files;
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(wideOf(pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return files;
    const std::string folder = folderPart(pattern);
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            files.push_back(folder + utf8Of(found.cFileName));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

Arguments expandWildcards(const Arguments& arguments) {
    Arguments expanded;
    bool optionValue = false;
    for (const std::string& argument : arguments) {
        const bool fileName = !optionValue && !argument.empty() && argument[0] != '-';
        // An argument for which takesValue holds makes the next argument a value, and a value is
        // never expanded. A value never makes the argument after it a value, since a value that
        // also looks like an option is still only a value.
        optionValue = !optionValue && takesValue(argument);
        const std::vector<std::string> files =
            fileName && hasWildcard(argument) ? filesMatching(argument) : std::vector<std::string>();
        if (files.empty())
            expanded.push_back(argument);
        else
            expanded.insert(expanded.end(), files.begin(), files.end());
    }
    return expanded;
}
