#include "engine/pipeline/RowWindow.h"

#include "engine/pixels/Clamp.h"
#include "engine/pipeline/RollingRows.h"

namespace {

// Pixels of the red-and-green or blue plane in a cache line.
constexpr int32_t alignedPixels = 16;

int32_t roundUp(int32_t pixels) {
    return (pixels + alignedPixels - 1) / alignedPixels * alignedPixels;
}

}  // namespace

void spreadPixelsPlainly(const int16_t* source, int32_t count, const WindowPlanes& planes) {
    for (int32_t x = 0; x < count; ++x, source += 3) {
        planes.redGreen[2 * x] = source[0];
        planes.redGreen[2 * x + 1] = source[1];
        planes.blue[2 * x] = source[2];
        planes.blue[2 * x + 1] = 0;
        planes.whole[4 * x] = source[0];
        planes.whole[4 * x + 1] = source[1];
        planes.whole[4 * x + 2] = source[2];
        planes.whole[4 * x + 3] = 0;
        planes.blueAlone[x] = source[2];
    }
}

void RowWindow::reset(const WindowShape& shape, SpreadPixels spread) {
    shape_ = shape;
    spread_ = spread;
    const int32_t reach = shape.reach;
    // rows are never needed from farther than the reach on either side
    slots_ = 2 * reach + 1;
    // the strip's first column starts a cache line, and so does every row;
    // a column is kept before the farthest sample, whose blue may be read
    // from the zero beside the pixel before it
    lead_ = roundUp(reach + 1);
    paddedWidth_ = roundUp(lead_ + shape.endColumn - shape.firstColumn + reach + windowOverrun);
    // two values a pixel for red and green, two for blue, four for the whole
    // pixel and one for blue alone
    slotValues_ = static_cast<size_t>(paddedWidth_) * 9;
    // kept from the last shape when large enough: every row is loaded before it is read
    storage_.reserveUnkept(slotValues_ * slots_);
    redGreenRows_.resize(slots_);
    blueRows_.resize(slots_);
    pixelRows_.resize(slots_);
    blueAloneRows_.resize(slots_);
    first_ = 0;
    last_ = -1;
}

bool RowWindow::has(const WindowShape& shape) const {
    return shape.buffer == shape_.buffer && shape.width == shape_.width && shape.height == shape_.height &&
           shape.reach == shape_.reach && shape.firstColumn == shape_.firstColumn &&
           shape.endColumn == shape_.endColumn && shape.rowsHeld == shape_.rowsHeld;
}

WindowPlanes RowWindow::planesAt(int16_t* slot, int32_t x) const {
    return {slot + 2 * x, slot + 2 * paddedWidth_ + 2 * x, slot + 4 * paddedWidth_ + 4 * x,
            slot + 8 * paddedWidth_ + x};
}

void RowWindow::loadRow(int32_t row) {
    const int16_t* pixels = shape_.buffer + static_cast<size_t>(rollingSlot(row, shape_.rowsHeld)) * shape_.width * 3;
    int16_t* slot = slotOf(row);
    // window column x holds region column start + x, clamped: the padding
    // repeats the nearest pixel of the row
    const int32_t start = shape_.firstColumn - lead_;
    const int32_t inside = clampTo(-start, 0, paddedWidth_);
    const int32_t beyond = clampTo(shape_.width - start, inside, paddedWidth_);
    spreadCopies(pixels, slot, 0, inside);
    // the columns within the region, without a test
    spread_(pixels + static_cast<ptrdiff_t>(start + inside) * 3, beyond - inside, planesAt(slot, inside));
    const int16_t* last = pixels + static_cast<size_t>(shape_.width - 1) * 3;
    spreadCopies(last, slot, beyond, paddedWidth_ - beyond);
}

void RowWindow::spreadCopies(const int16_t* pixel, int16_t* slot, int32_t x, int32_t count) const {
    // a few dozen at most: spread a batch at a time, as the region's own pixels are
    constexpr int32_t batch = 32;
    int16_t copies[3 * batch];
    const int32_t filled = count < batch ? count : batch;
    for (int32_t i = 0; i < filled; ++i) {
        for (int c = 0; c < 3; ++c)
            copies[3 * i + c] = pixel[c];
    }
    for (int32_t done = 0; done < count; done += batch)
        spread_(copies, count - done < batch ? count - done : batch, planesAt(slot, x + done));
}

void RowWindow::centreOn(int32_t y) {
    const int32_t reach = shape_.reach;
    const int32_t low = clampTo(y - reach, 0, shape_.height - 1);
    const int32_t high = clampTo(y + reach, 0, shape_.height - 1);
    // rows still held from the last centre are kept; the ring has room for all
    const bool keep = first_ <= last_ && low >= first_ && low <= last_ + 1;
    for (int32_t row = keep ? last_ + 1 : low; row <= high; ++row)
        loadRow(row);
    if (!keep || high > last_)
        last_ = high;
    first_ = low;
    for (int32_t dy = -reach; dy <= reach; ++dy) {
        const WindowPlanes planes = planesAt(slotOf(clampTo(y + dy, 0, shape_.height - 1)), lead_);
        redGreenRows_[dy + reach] = planes.redGreen;
        blueRows_[dy + reach] = planes.blue;
        pixelRows_[dy + reach] = planes.whole;
        blueAloneRows_[dy + reach] = planes.blueAlone;
    }
}
