// The preview path of the run driver: while the filter dialog is open, runs
// push the part of the image chosen with the navigator into the preview area,
// smoothing it only when the dialog's cache does not hold it already, stay
// responsive by taking the dialog's mouse input between steps, and record
// every completed setting in the settings history. The dialog's link calls it
// with the dialog's frame, controls and cache.
#pragma once

#include <cstdint>

class FilterJob;
class PreviewCache;
class SkinFrame;
struct MainDialogControls;

// Rows stored into the display between two looks at the dialog's mouse queue.
constexpr int32_t previewPollRows = 16;

// The preview run: 0, or -108 when the preview area has no display buffer to
// write or the run's memory could not be had.
int16_t runPreview(FilterJob& job, SkinFrame& frame, MainDialogControls& controls, PreviewCache& cache);

// The preview mode of prepareRun: the display's rows and columns, the region,
// and the origin and zoom from the navigator.
void placeRegion(FilterJob& job, MainDialogControls& controls);

// Checks the Preview box again after a one-run switch-off, and takes the zoom
// from the 200% box when it changed.
void syncPreviewButtons(FilterJob& job, MainDialogControls& controls);

// Hands one pending mouse message of the dialog to its controls; true when a
// control handled it, and the run must start again with the new settings.
bool pollDialogInput(SkinFrame& frame, const MainDialogControls& controls);
