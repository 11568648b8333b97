// Smoothing a list of files: each input read, smoothed like the plug-in's
// Apply and written to its output; a file that fails is reported and the
// others go on. No output ever takes the place of an input or the mask.
#pragma once

#include "Options.h"

// True when every file was smoothed and written.
bool smoothAll(const Options& options);
