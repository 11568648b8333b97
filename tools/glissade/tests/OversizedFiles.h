// Small files whose headers declare a 32767 x 32767 image that their data
// cannot hold, one for each format read.
#pragma once

#include <string>
#include <vector>

#include "ScratchFolder.h"

struct OversizedFile {
    std::string path;
    // what the refusal says
    std::string reason;
};

std::vector<OversizedFile> writeOversizedFiles(const ScratchFolder& scratch);
