// The set-up of a run: the host's buffers, the region's placement and the kernel.
#include "RunFilter.h"

#include "plugin/host/FilterJob.h"
#include "plugin/host/JobPasses.h"
#include "plugin/host/PlugInContext.h"
#include "plugin/host/PlugInState.h"
#include "plugin/host/PreviewHooks.h"

PreviewHooks previewHooks;

namespace {

void takeHostBuffers(const FilterRecord& record) {
    engineState.sourcePixels = static_cast<const uint8_t*>(record.inData);
    engineState.sourceRowBytes = record.inRowBytes;
    const bool withMask = record.haveMask && record.maskData;
    engineState.maskPixels = withMask ? static_cast<const uint8_t*>(record.maskData) : nullptr;
    engineState.maskRowBytes = withMask ? record.maskRowBytes : 0;
}

// The final run covers the whole image at 100%.
void placeWholeImage() {
    engineState.originX = 0;
    engineState.originY = 0;
    engineState.displayOffsetX = 0;
    engineState.displayOffsetY = 0;
    engineState.zoom = 100;
}

}  // namespace

void prepareRun(FilterJob& job) {
    if (job.context->filterRecord)
        takeHostBuffers(*job.context->filterRecord);
    // while the dialog is open the preview places its region, origin and zoom
    if (!plugInState.frame)
        placeWholeImage();
    else if (previewHooks.placeRegion)
        previewHooks.placeRegion(job);
    kernelTable.prepare(radiusTermOf(job.parameterValues[parameterRadius]),
                        job.parameterValues[parameterDetail] * job.parameterValues[parameterDetail],
                        job.regionWidth, job.regionHeight);
}
