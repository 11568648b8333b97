// Reads a plug-in's property list (PiPL) the way a host does.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct PiplInfo {
    std::string kind;
    std::string name;
    std::string category;
    std::string entryPoint;     // for this host's own architecture
    std::string entryPointKey;  // the key it came from: "wx86" or "8664"
    unsigned long modes = 0;
    std::string enableRule;
    std::vector<unsigned char> filterCaseFlags;  // flags1 of cases 1..7
    std::vector<std::string> keys;
};

// Parses the PiPL resource of module into info; false with a message when it
// is missing or malformed.
bool readPipl(HMODULE module, PiplInfo& info, std::string& error);
