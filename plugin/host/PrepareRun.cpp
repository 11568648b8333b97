// The set-up of a run: the host's buffers and the region's placement.
#include "RunFilter.h"

#include "plugin/host/FilterJob.h"
#include "plugin/host/PlugInContext.h"
#include "plugin/host/DialogLink.h"

namespace {

void takeHostBuffers(EngineState& engine, const FilterRecord& record) {
    engine.sourcePixels = static_cast<const uint8_t*>(record.inData);
    engine.sourceRowBytes = record.inRowBytes;
    const bool withMask = record.haveMask && record.maskData;
    engine.maskPixels = withMask ? static_cast<const uint8_t*>(record.maskData) : nullptr;
    engine.maskRowBytes = withMask ? record.maskRowBytes : 0;
}

// The final run covers the whole image at 100%.
void placeWholeImage(EngineState& engine) {
    engine.originX = 0;
    engine.originY = 0;
    engine.displayOffsetX = 0;
    engine.displayOffsetY = 0;
    engine.zoom = 100;
}

}  // namespace

void prepareRun(FilterJob& job) {
    if (job.context->filterRecord)
        takeHostBuffers(job.engine, *job.context->filterRecord);
    // while the dialog is open the preview places its region, origin and zoom
    if (DialogLink* dialog = job.context->dialog)
        dialog->placeRegion(job);
    else
        placeWholeImage(job.engine);
}
