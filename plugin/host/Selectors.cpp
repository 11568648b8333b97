#include "Selectors.h"

#include <cstdint>
#include <limits>
#include <new>

#include "engine/Smoothing.h"
#include "plugin/host/FilterJob.h"
#include "plugin/host/HandOver.h"
#include "plugin/host/Memory.h"
#include "plugin/host/PlugInContext.h"
#include "plugin/settings/ParameterBlock.h"

namespace {

constexpr int workValuesPerPixel = 3;

bool wantsTransparencyPlane(int16_t filterCase) {
    return filterCase == filterCaseEditableTransparencyNoSelection ||
           filterCase == filterCaseEditableTransparencyWithSelection;
}

FilterJob* createJob(const MemoryHooks& memory, PlugInContext& context) {
    void* block = allocateMemory(memory, sizeof(FilterJob));
    return block ? new (block) FilterJob(&context) : nullptr;
}

void deleteJob(const MemoryHooks& memory, FilterJob* job) {
    job->detach();
    job->~FilterJob();
    releaseMemory(memory, job);
}

void releasePreviewValues(const MemoryHooks& memory, EngineState& engine) {
    releaseMemory(memory, engine.previewValues);
    engine.previewValues = nullptr;
    engine.previewValueCount = 0;
}

bool allocatePreviewValues(const MemoryHooks& memory, EngineState& engine, size_t bytes) {
    engine.previewValues = static_cast<int16_t*>(allocateMemory(memory, bytes));
    engine.previewValueCount = engine.previewValues ? bytes / sizeof(int16_t) : 0;
    return engine.previewValues != nullptr;
}

// The host knows the filter is done when the rectangles come back empty.
void emptyHostRects(FilterRecord& record) {
    setHostRect(record.inRect, 0, 0, 0, 0);
    record.outRect = record.inRect;
    record.maskRect = record.inRect;
}

// Everything from the job on; the caller has checked the host's buffers.
int16_t runWithJob(FilterRecord& record, const HostRequest& request, size_t bufferBytes, const ContinueSteps& steps,
                   WorkerPool& workers) {
    PlugInContext context(&record, productRegistryKey, productBlockId, productBlockTag, ParameterLayout,
                          parameterBlockSize);
    context.planes = request.planes;
    context.imageWidth = request.width;
    context.imageHeight = request.height;
    context.defaultPresetOffset = 1;

    FilterJob* job = createJob(steps.memory, context);
    if (!job)
        return resultMemoryFull;
    job->engine.workers = &workers;
    job->engine.memory = steps.memory;

    if (!allocatePreviewValues(steps.memory, job->engine, bufferBytes)) {
        deleteJob(steps.memory, job);
        return resultMemoryFull;
    }

    int16_t result = steps.runDialog(context);
    if (result == resultSuccess)
        result = steps.runFinal(*job);

    releasePreviewValues(steps.memory, job->engine);
    deleteJob(steps.memory, job);
    return result;
}

}  // namespace

size_t workBufferBytes(int width, int height) {
    if (width < 0 || height < 0)
        return 0;
    const uint64_t bytes =
        static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * workValuesPerPixel * sizeof(int16_t);
    if (bytes > static_cast<uint64_t>(std::numeric_limits<ptrdiff_t>::max()))
        return 0;
    return static_cast<size_t>(bytes);
}

int16_t startFilter(FilterRecord& record, HostRequest& request) {
    if (record.planes < 3)
        return resultBadMode;
    const int planes = record.planes == 3 && !wantsTransparencyPlane(record.filterCase) ? 3 : 4;
    request = {record.imageSize.h, record.imageSize.v, planes};

    setHostRect(record.inRect, 0, 0, record.imageSize.h, record.imageSize.v);
    record.outRect = record.inRect;
    if (record.haveMask)
        record.maskRect = record.inRect;
    else
        setHostRect(record.maskRect, 0, 0, 0, 0);

    record.inLoPlane = record.outLoPlane = 0;
    record.inHiPlane = record.outHiPlane = static_cast<int16_t>(planes - 1);
    return resultSuccess;
}

int16_t continueFilter(FilterRecord& record, const HostRequest& request, const ContinueSteps& steps) {
    // without a successful start the plane count is unknown
    if (request.planes < 3)
        return resultBadMode;

    switch (checkHandOver(record, request)) {
    case HandOver::mismatched:
        return resultBadParameters;
    case HandOver::missingBuffer:
        return resultMemoryFull;
    case HandOver::empty:
        // nothing to smooth, and nothing for the dialog to show
        emptyHostRects(record);
        return resultSuccess;
    case HandOver::usable:
        break;
    }
    // the preview keeps at most a display's worth of the image smoothed; the
    // final run streams through the whole of it with rolling rows of its own
    const size_t bufferBytes =
        workBufferBytes(request.width < previewDisplaySize ? request.width : previewDisplaySize,
                        request.height < previewDisplaySize ? request.height : previewDisplaySize);
    if (bufferBytes == 0)
        return resultMemoryFull;

    // one pool of workers for every preview of the dialog and the final run:
    // starting a thread can take milliseconds in a host with many modules
    WorkerPool workers(steps.engineWorkers);
    const int16_t result = runWithJob(record, request, bufferBytes, steps, workers);
    if (result == resultSuccess)
        emptyHostRects(record);
    return result;
}
