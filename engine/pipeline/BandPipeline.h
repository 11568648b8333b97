// The six passes of a whole-image run streamed through the image a band of
// rows at a time. Each pass keeps only the rows the next one has still to
// read, a band and the kernel's reach, so the memory a run needs follows the
// width and the reach, never the height, and the rows in work stay in the
// processor's caches. Gives exactly what the passes one after another give.
// Portable: no Windows header.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/Smoothing.h"

struct SmoothingRun;

// How the passes step through the image, and the rolling rows they need.
struct BandLayout {
    // Rows every pass moves on by in one step.
    int32_t bandRows = 0;
    // How far the kernel's samples reach, in rows.
    int32_t reach = 0;
    // Whether the threads share each smoothing step by rows rather than by
    // strips of columns: each thread's window then takes in the reach above
    // its rows anew at every step.
    bool threadsShareRows = false;
    // Rows each pass's rolling buffer holds: a band, and the reach for the
    // rows the next pass has yet to take in; with the threads sharing rows,
    // the reach above the band as well.
    int32_t rowsHeld = 0;
    // Working values of all the rolling buffers together.
    size_t values = 0;
    // Rows a rolling source (with its mask) must hold: a row is fetched a band
    // before the store reaches it, and the store reads it again.
    int32_t sourceRowsHeld = 0;
    // Rows a rolling destination must hold: one band's store.
    int32_t destinationRowsHeld = 0;
};

// The layout for a run's region and its prepared kernel; bandRows 0 takes
// the band chosen for the region's width. Values 0 when the rows would not
// fit the address space.
BandLayout bandLayoutOf(const SmoothingRun& run, int32_t bandRows = 0);

// Pushes the run's whole region through the six passes into the destination.
// `rows` holds layout.values working values. The source and destination may
// roll (the run's sourceRowsHeld and destinationRowsHeld), holding at least the
// layout's rows. Whether the run went to the end.
bool streamPasses(const SmoothingRun& run, const BandLayout& layout, int16_t* rows, const BandSteps& steps);

// The fetch and the four smoothing passes of the run's region, without the
// store: the smoothed working values go to `smoothed`, width x height pixels
// of three values, every row in its place. The run's destination is not
// touched. Whether the run went to the end; if not, `smoothed` holds part
// of the result.
bool smoothPasses(const SmoothingRun& run, const BandLayout& layout, int16_t* rows, int16_t* smoothed,
                  const BandSteps& steps);
