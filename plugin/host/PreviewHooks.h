// The preview belongs to the dialog, which is Windows code; the portable run
// driver reaches it through these, filled in by the dialog side before its
// preview area exists. Left null, a preview run draws nothing.
#pragma once

#include <cstdint>

class FilterJob;

struct PreviewHooks {
    // The preview path of runFilter, taken while the context has a preview area.
    int16_t (*runPreview)(FilterJob& job) = nullptr;
    // The preview mode of prepareRun: the display's rows and columns, the
    // region, and the origin and zoom from the navigator (marking the kernel
    // table dirty when the origin moved).
    void (*placeRegion)(FilterJob& job) = nullptr;
};

extern PreviewHooks previewHooks;
