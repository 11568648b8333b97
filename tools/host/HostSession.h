// Plays the part of a host editor: loads a plug-in, fills a filter record and
// calls the selectors in order.
#pragma once

#include <string>
#include <vector>

#include "DialogDriver.h"

struct HostOptions {
    std::string plugin;
    std::string input;
    std::string output;
    std::string mask;
    bool infoOnly = false;
    int filterCase = 0;  // 0: from the image and the mask
    int planes = 0;      // 0: from the image
    int abortAt = 0;     // answer "abort" at this call of abortProc; 0 never
    bool logProgress = false;
    // What to do in the plug-in's dialog, in order; it ends with Apply or Cancel.
    std::vector<DialogAction> dialogActions;
};

// Returns the process exit code: 0 when the filter succeeded.
int runHostSession(const HostOptions& options);
