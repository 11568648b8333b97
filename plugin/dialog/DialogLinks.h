// Ties the filter dialog's controls to the portable core: the preview path of
// the run driver, the parameter packing's access to control values, and the
// toolkit's two calls into the plug-in.
#pragma once

class FilterJob;
class SkinFrame;

// Fills previewHooks, controlAccess and plugInHooks, and stores frame in its
// plug-in context (the frame was made before the hooks existed). The dialog
// calls it when it initialises, before it constructs its controls.
void installDialogLinks(SkinFrame& frame);

// Undo (forward false) or redo of the settings: the controls take the snapshot
// and the preview area recomputes at the dialog's next paint, which is posted.
// False when the history holds nothing yet.
bool restoreSettings(FilterJob& job, bool forward);
