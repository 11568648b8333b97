// The set-up of a run: the host's buffers and the region's placement.
#include "RunFilter.h"

#include "plugin/host/FilterJob.h"
#include "plugin/host/PlugInContext.h"
#include "plugin/host/DialogLink.h"

namespace {

void takeHostBuffers(SmoothingImages& images, const FilterRecord& record) {
    images.source = {static_cast<const uint8_t*>(record.inData), record.inRowBytes};
    const bool withMask = record.haveMask && record.maskData;
    images.mask = withMask ? ImageView{static_cast<const uint8_t*>(record.maskData), record.maskRowBytes} : ImageView();
}

// The final run covers the whole image at 100%, from its corner.
void placeWholeImage(SmoothingRegion& region) {
    region.originX = region.originY = 0;
    region.displayOffsetX = region.displayOffsetY = 0;
    region.zoom = 100;
}

}  // namespace

void prepareRun(FilterJob& job) {
    if (job.context->filterRecord)
        takeHostBuffers(job.engine.images, *job.context->filterRecord);
    // while the dialog is open the preview places its region, origin and zoom
    if (DialogLink* dialog = job.context->dialog)
        dialog->placeRegion(job);
    else
        placeWholeImage(job.engine.region);
}
