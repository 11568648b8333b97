// Ties the filter dialog to the portable core: the values of its controls for
// the parameter packing, and its preview, into which the run driver then runs.
#pragma once

#include "plugin/dialog/PreviewCache.h"
#include "plugin/host/DialogLink.h"

class FilterJob;
class SkinFrame;
struct MainDialogControls;

class FrameDialogLink : public DialogLink {
public:
    // The controls are the dialog's; they may be made after the link.
    FrameDialogLink(SkinFrame& frame, MainDialogControls& controls) : frame(frame), controls(controls) {}

    bool readControl(int index, int32_t& value) override;
    void writeControl(int index, int32_t value) override;
    bool showsPreview() const override;
    int16_t runPreview(FilterJob& job) override;
    void placeRegion(FilterJob& job) override;

    // Undo (forward false) or redo of the settings: the controls take the
    // snapshot and the preview recomputes at the dialog's next paint, which is
    // posted. False when the history holds nothing yet.
    bool restoreSettings(FilterJob& job, bool forward);
    // Lets the preview recompute at the next paint, which is posted, once its
    // first run has been made; before that the first paint shows the settings.
    void showNewSettings();

    SkinFrame& frame;
    MainDialogControls& controls;
    // The preview's smoothed region, for as long as the dialog is open.
    PreviewCache previewCache;

private:
    void recomputeAtNextPaint();
};
