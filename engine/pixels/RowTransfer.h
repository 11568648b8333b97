// Rows between the host's bytes and working values: the fetch that starts a
// run and the store that ends it. Portable: no Windows header.
#pragma once

#include <cstdint>

struct SmoothingRun;

// Row y of the source, times 16, into `target`: three values a pixel.
void fetchRow(const SmoothingRun& run, int32_t y, int16_t* target);
// Row y's working values to the destination: as bytes, blended with the
// source by the selection, to every destination pixel each covers.
void storeRow(const SmoothingRun& run, int32_t y, const int16_t* work);

// Rows firstRow up to endRow of `values` to the destination, shared among the
// run's threads where that pays. `values` holds rowsHeld rows, row y in
// slot rollingSlot(y, rowsHeld).
void storeRows(const SmoothingRun& run, const int16_t* values, int32_t rowsHeld, int32_t firstRow, int32_t endRow);

// Rows firstRow up to endRow of the source to the destination unchanged:
// what the display shows with the preview switched off.
void copySourceRows(const SmoothingRun& run, int32_t firstRow, int32_t endRow);
