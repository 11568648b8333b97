/*
 * Smooths an image by driving a plug-in through the host's start and continue calls. A filter
 * record is built from the image and the optional mask. startFilter runs first, and its request
 * must agree on the plane count before any buffers are attached. The settings are then packed into
 * a parameter block. continueFilter gets a dialog step that copies that block in place of user
 * input, followed by runFilter.
 */
#include "PlugInRun.h"

#include <cstring>

#include "plugin/host/PlugInContext.h"
#include "plugin/host/RunFilter.h"
#include "plugin/host/Selectors.h"
#include "plugin/settings/ParameterBlock.h"

namespace {

// Field width handed to writeBits for both radius and detail: seven bits hold 0 to 127, so the
// default radius of 40 fits.
constexpr int settingBits = 7;
constexpr int detailBitPosition = 79;

// Like pressing Apply at once: the block is the settings, which the tool hands
// over where a host keeps a plug-in's parameters.
int16_t applySettingsDialog(PlugInContext& context) {
    std::memcpy(context.block, context.filterRecord->parameters, parameterBlockSize);
    return resultSuccess;
}

int16_t filterCaseFor(const Image& image, bool withMask) {
    // Four channels count as a layer with editable transparency, and any other count as a flat
    // image; a 3-channel image with a mask gets filterCaseFlatImageWithSelection.
    if (image.channels == 4)
        return withMask ? filterCaseEditableTransparencyWithSelection : filterCaseEditableTransparencyNoSelection;
    return withMask ? filterCaseFlatImageWithSelection : filterCaseFlatImageNoSelection;
}

FilterRecord recordFor(const Image& image, const Image* mask) {
    FilterRecord record{};
    record.imageSize.h = static_cast<int16_t>(image.width);
    record.imageSize.v = static_cast<int16_t>(image.height);
    record.planes = static_cast<int16_t>(image.channels);
    record.filterCase = filterCaseFor(image, mask != nullptr);
    record.haveMask = mask ? 1 : 0;
    return record;
}

}  // namespace

void packSettingsBlock(const SmoothSettings& settings, uint8_t* block) {
    // Starting from the default block keeps every bit that is not written at its factory value.
    std::memcpy(block, defaultParameterBlock, parameterBlockSize);
    int position = firstValueBit;
    writeBits(block, position, settingBits, settings.radius);
    // The detail field sits at a fixed bit, not where the radius write left off.
    position = detailBitPosition;
    writeBits(block, position, settingBits, settings.detail);
    // Stamped last, so the checksum covers both written fields.
    stampChecksum(block, parameterBlockSize);
}

int16_t smoothWithPlugIn(const Image& image, const Image* mask, const SmoothSettings& settings, ProgressProc progress,
                         Image& output) {
    FilterRecord record = recordFor(image, mask);
    HostRequest request;
    // Any code other than resultSuccess is returned unchanged, before the pixel buffers are
    // touched.
    const int16_t started = startFilter(record, request);
    if (started != resultSuccess)
        return started;
    // the host hands over exactly the planes the plug-in asked for
    if (request.planes != image.channels)
        return resultBadMode;

    record.inData = const_cast<uint8_t*>(image.pixels.data());
    record.inRowBytes = image.rowBytes();
    record.outData = output.pixels.data();
    record.outRowBytes = output.rowBytes();
    if (mask) {
        record.maskData = const_cast<uint8_t*>(mask->pixels.data());
        record.maskRowBytes = mask->rowBytes();
    }
    record.progressProc = progress;

    // The block lives on this frame, and it stays valid because continueFilter finishes before the
    // function returns.
    uint8_t appliedBlock[parameterBlockSize];
    packSettingsBlock(settings, appliedBlock);
    record.parameters = appliedBlock;
    ContinueSteps steps = {applySettingsDialog, runFilter};
    steps.engineWorkers = settings.threads;
    return continueFilter(record, request, steps);
}
