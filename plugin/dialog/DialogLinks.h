// Ties the filter dialog's frame to the portable core: the values of its
// controls for the parameter packing, and the preview path of the run driver.
#pragma once

#include "plugin/host/DialogLink.h"

class FilterJob;
class SkinFrame;
struct PlugInContext;

class FrameDialogLink : public DialogLink {
public:
    explicit FrameDialogLink(SkinFrame& frame) : frame(frame) {}

    SkinFrame& dialogFrame() const { return frame; }

    bool readControl(int index, int32_t& value) override;
    void writeControl(int index, int32_t value) override;
    int16_t runPreview(FilterJob& job) override;
    void placeRegion(FilterJob& job) override;

private:
    SkinFrame& frame;
};

// The frame of the dialog open on context, or null when none is.
SkinFrame* dialogFrame(const PlugInContext& context);

// Undo (forward false) or redo of the settings: the controls take the snapshot
// and the preview area recomputes at the dialog's next paint, which is posted.
// False when the history holds nothing yet.
bool restoreSettings(FilterJob& job, bool forward);
