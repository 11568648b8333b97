// Smoothing an image file into another exactly as the plug-in's final run
// smooths the host's image, band by band: rows are read from the input (and
// the mask) as the run's fetch needs them and written to the output as its
// store gives them, so neither image is ever held whole.
#pragma once

#include "ImageFile.h"
#include "ImageRows.h"
#include "PlugInRun.h"

enum class StreamOutcome { smoothed, imageUnreadable, maskUnreadable, outputUnwritable, outOfMemory };

// `image` (RGB or RGBA) and `mask` (gray, of the image's size, or null) are
// read from their first row on, 8 or 16 bits a sample each; every row of the
// result goes to `output` at the depth it was opened for, and it is left
// uncommitted. `progress` (or null) hears of the rows done.
StreamOutcome smoothStreaming(RowReader& image, RowReader* mask, ImageOutput& output, const SmoothSettings& settings,
                              ProgressProc progress);
