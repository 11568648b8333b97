/*
 * Creates a job bound to its context, registering itself there until detach clears the
 * back-pointer.
 */
#include "FilterJob.h"

#include <cstring>

#include "plugin/host/PlugInContext.h"

FilterJob::FilterJob(PlugInContext* owner) : context(owner) {
    context->job = this;
    std::memset(parameterValues, 0, sizeof parameterValues);
    std::memset(history, 0, sizeof history);
    std::memset(lastRunBlock, 0, sizeof lastRunBlock);
    // the first preview run must never count as unchanged
    int size = context->blockSize;
    // A negative or oversized block size is clamped, so -1 marks the whole buffer.
    if (size < 0 || size > blockBufferSize)
        size = blockBufferSize;
    std::memset(lastRunBlock, 0xFF, static_cast<size_t>(size));
}

void FilterJob::detach() {
    if (context)
        context->job = nullptr;
}
