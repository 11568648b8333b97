// Undo and redo of settings: every distinct setting the preview has shown is a
// snapshot of the packed block. Slot 0 is never written; after slot 199 the
// ring goes on at slot 50, so the first 49 settings of a dialog are kept for good.
#include <cstring>

#include "plugin/host/FilterJob.h"
#include "plugin/host/PlugInContext.h"

namespace {

constexpr int firstSlot = 1;
constexpr int wrapSlot = 50;

}  // namespace

void FilterJob::appendHistory() {
    historyPosition += 1;
    if (historyPosition >= historySlots)
        historyPosition = wrapSlot;
    historyNewest = historyPosition;
    std::memcpy(history[historyPosition], context->block, blockBufferSize);
}

bool FilterJob::undoSettings() {
    // before the first snapshot there is nothing to go back to
    if (historyNewest < firstSlot)
        return false;
    historyPosition -= 1;
    if (historyPosition < firstSlot)
        historyPosition = firstSlot;
    if (historyPosition > historyNewest)
        historyPosition = historyNewest;
    std::memcpy(context->block, history[historyPosition], blockBufferSize);
    syncParameters(false);
    pushParametersToControls();
    engine.historyRestoring = 1;
    return true;
}

// Two forward and one back: one slot forward, never beyond the newest.
bool FilterJob::redoSettings() {
    if (historyNewest < firstSlot)
        return false;
    historyPosition += 2;
    return undoSettings();
}
