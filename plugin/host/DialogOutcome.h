// How the filter dialog ended, as the value its modal loop returns. None of
// them is 0 or -1, which the window system returns when the dialog never ran.
#pragma once

enum DialogOutcome {
    dialogApplied = 1,
    dialogCancelled = 2,
    // the dialog opened but could not go on (no memory for its preview)
    dialogFailed = 3,
};
