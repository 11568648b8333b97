// The rows of a working buffer around the row being smoothed, each padded on
// both sides with copies of its end pixels: a sample beyond the region's edge
// then reads the clamped pixel without a test, and vector loads may run a few
// pixels past the end. Each row is held three ways: red and green sharing one
// 32-bit lane per pixel, blue with a zero beside it in the same lane of a
// second plane (for comparing many pixels at once), and all three with a zero
// in 64 bits (for gathering one pixel's samples).
// Portable: no Windows header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Pixels a row kernel may read beyond the last column, on top of the reach.
constexpr int32_t windowOverrun = 16;

class RowWindow {
public:
    // Starts over on `buffer` (width x height pixels of 3 values) for samples
    // up to `reach` rows and columns away.
    void reset(const int16_t* buffer, int32_t width, int32_t height, int32_t reach);
    // Makes the rows y - reach to y + reach available, clamped to the region.
    void centreOn(int32_t y);

    // Red and green of the row dy away from the centre row, at column 0.
    const int16_t* redGreen(int32_t dy) const { return redGreenRows_[dy + reach_]; }
    // Blue and zero of the row dy away from the centre row, at column 0.
    const int16_t* blue(int32_t dy) const { return blueRows_[dy + reach_]; }
    // Red, green, blue and zero of the row dy away from the centre row, at column 0.
    const int16_t* pixels(int32_t dy) const { return pixelRows_[dy + reach_]; }

private:
    void loadRow(int32_t row);
    int16_t* slotOf(int32_t row) { return storage_.data() + static_cast<size_t>(row % slots_) * slotValues_; }

    const int16_t* buffer_ = nullptr;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t reach_ = 0;
    int32_t slots_ = 0;
    size_t slotValues_ = 0;
    int32_t paddedWidth_ = 0;
    // The range of buffer rows held, empty when first > last.
    int32_t first_ = 0;
    int32_t last_ = -1;
    std::vector<int16_t> storage_;
    std::vector<const int16_t*> redGreenRows_;
    std::vector<const int16_t*> blueRows_;
    std::vector<const int16_t*> pixelRows_;
};
