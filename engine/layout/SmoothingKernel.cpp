/*
 * Holds the settings in Parts and builds the kernel table lazily: prepareFor rebuilds it only when
 * the keys from the settings or the region size differ from the table's, so change alone builds
 * nothing.
 */
#include "engine/Smoothing.h"
#include "engine/layout/KernelParts.h"

void SmoothingKernel::Parts::prepareFor(int32_t width, int32_t height) {
    const KernelKey key = kernelKeyOf(settings.radius, settings.detail);
    if (table.radiusTerm != key.radiusTerm || table.detailTerm != key.detailTerm || table.width != width ||
        table.height != height)
        table.prepare(key, width, height);
}

SmoothingKernel::SmoothingKernel(SmoothingSettings settings) : parts_(std::make_unique<Parts>()) {
    parts_->settings = settings;
}

SmoothingKernel::~SmoothingKernel() = default;

SmoothingSettings SmoothingKernel::settings() const {
    return parts_->settings;
}

void SmoothingKernel::change(SmoothingSettings settings) {
    parts_->settings = settings;
}

int32_t SmoothingKernel::sourceReach() {
    // the reach does not depend on the region's size: any size gives it
    if (parts_->table.width < 1)
        parts_->prepareFor(1, 1);
    return (smoothingPassCount - 2) * parts_->plan().reach;
}
