#include "RowWindow.h"

namespace {

int32_t clampRow(int32_t row, int32_t height) {
    return row < 0 ? 0 : (row >= height ? height - 1 : row);
}

}  // namespace

void RowWindow::reset(const int16_t* buffer, int32_t width, int32_t height, int32_t reach) {
    buffer_ = buffer;
    width_ = width;
    height_ = height;
    reach_ = reach;
    // rows are never needed from farther than the reach on either side
    slots_ = 2 * reach + 1;
    paddedWidth_ = width + 2 * reach + windowOverrun;
    slotValues_ = static_cast<size_t>(paddedWidth_) * 8;
    // kept from the last band when large enough: every row is loaded before it is read
    if (storage_.size() < slotValues_ * slots_)
        storage_.resize(slotValues_ * slots_);
    redGreenRows_.resize(slots_);
    blueRows_.resize(slots_);
    pixelRows_.resize(slots_);
    first_ = 0;
    last_ = -1;
}

void RowWindow::loadRow(int32_t row) {
    const int16_t* pixel = buffer_ + static_cast<size_t>(row) * width_ * 3;
    int16_t* redGreen = slotOf(row);
    int16_t* blue = redGreen + 2 * paddedWidth_;
    int16_t* whole = blue + 2 * paddedWidth_;
    for (int32_t x = 0; x < paddedWidth_; ++x) {
        // padding repeats the nearest pixel of the row
        const int32_t column = x < reach_ ? 0 : (x - reach_ >= width_ ? width_ - 1 : x - reach_);
        const int16_t* source = pixel + static_cast<size_t>(column) * 3;
        redGreen[2 * x] = source[0];
        redGreen[2 * x + 1] = source[1];
        blue[2 * x] = source[2];
        blue[2 * x + 1] = 0;
        for (int c = 0; c < 3; ++c)
            whole[4 * x + c] = source[c];
        whole[4 * x + 3] = 0;
    }
}

void RowWindow::centreOn(int32_t y) {
    const int32_t low = clampRow(y - reach_, height_);
    const int32_t high = clampRow(y + reach_, height_);
    // rows still held from the last centre are kept; the ring has room for all
    const bool keep = first_ <= last_ && low >= first_ && low <= last_ + 1;
    for (int32_t row = keep ? last_ + 1 : low; row <= high; ++row)
        loadRow(row);
    if (!keep || high > last_)
        last_ = high;
    first_ = low;
    for (int32_t dy = -reach_; dy <= reach_; ++dy) {
        const int16_t* slot = slotOf(clampRow(y + dy, height_));
        redGreenRows_[dy + reach_] = slot + 2 * reach_;
        blueRows_[dy + reach_] = slot + 2 * paddedWidth_ + 2 * reach_;
        pixelRows_[dy + reach_] = slot + 4 * paddedWidth_ + 4 * reach_;
    }
}
