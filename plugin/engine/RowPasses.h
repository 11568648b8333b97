// The six passes of a run done a band of rows at a time, the bands of a pass
// shared among the run's threads. Portable: no Windows header.
#pragma once

#include <cstdint>

struct SmoothingRun;

// Pass 0: rows of the source, times 16, into the second working buffer.
void fetchRows(const SmoothingRun& run, int32_t firstRow, int32_t endRow);
// Passes 1 to 4: rows of `from` smoothed into `to`.
void smoothRows(const SmoothingRun& run, const int16_t* from, int16_t* to, int32_t firstRow, int32_t endRow);
// Pass 5: rows of the second working buffer to the destination, through the mask.
void storeRows(const SmoothingRun& run, int32_t firstRow, int32_t endRow);

// Row y of the source, times 16, into `target`: three values a pixel.
void fetchRow(const SmoothingRun& run, int32_t y, int16_t* target);
// Row y's working values to the destination: as bytes, blended with the
// source by the selection, to every destination pixel each covers.
void storeRow(const SmoothingRun& run, int32_t y, const int16_t* work);
