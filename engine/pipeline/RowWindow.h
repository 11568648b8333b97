// The rows of a working buffer around the row being smoothed, for one strip
// of columns and as far beyond it as samples reach. Past the region's edges a
// row is padded with copies of its end pixels: a sample there then reads the
// clamped pixel without a test, and vector loads may run a few pixels past
// the end. Each row is held four ways: red and green sharing one
// 32-bit lane per pixel, blue with a zero beside it in the same lane of a
// second plane (for comparing many pixels at once), all three with a zero in
// 64 bits (for gathering one pixel's samples), and blue alone, one value a
// pixel (for comparing twice as many pixels a load).
// Portable: no Windows header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/pipeline/CacheAligned.h"

// Pixels a row kernel may read beyond the last column, on top of the reach.
constexpr int32_t windowOverrun = 16;

// The window's planes of a row from a given column on.
struct WindowPlanes {
    int16_t* redGreen;
    int16_t* blue;
    int16_t* whole;
    int16_t* blueAlone;
};

// Copies `count` pixels of 3 values into the window's four planes: red and
// green pairs, blue and zero pairs, all three with a zero, and blue alone.
using SpreadPixels = void (*)(const int16_t* source, int32_t count, const WindowPlanes& planes);

// The plain form of SpreadPixels.
void spreadPixelsPlainly(const int16_t* source, int32_t count, const WindowPlanes& planes);

// What a window holds: which buffer, its size, how far samples reach, and
// the strip of columns firstColumn up to (not including) endColumn. A
// rolling buffer holds rowsHeld rows, row y at slot y % rowsHeld; 0: the
// buffer holds every row of the region.
struct WindowShape {
    const int16_t* buffer;
    int32_t width;
    int32_t height;
    int32_t reach;
    int32_t firstColumn;
    int32_t endColumn;
    int32_t rowsHeld = 0;
};

class RowWindow {
public:
    // Starts over on a shape; no row is held. Rows are copied in with `spread`.
    void reset(const WindowShape& shape, SpreadPixels spread = spreadPixelsPlainly);
    // Whether the window was last reset to this shape.
    bool has(const WindowShape& shape) const;
    // Lets go of every row held, keeping the shape and the memory.
    void forget() {
        first_ = 0;
        last_ = -1;
    }
    // Makes the rows y - reach to y + reach available, clamped to the region.
    // Rows held from the last centre are kept: the buffer must not have changed
    // since, and it must still hold every row the window takes in.
    void centreOn(int32_t y);

    // Red and green of the row dy away from the centre row, at the strip's first column.
    const int16_t* redGreen(int32_t dy) const { return redGreenRows_[dy + shape_.reach]; }
    // Blue and zero of the row dy away from the centre row, at the strip's first column.
    const int16_t* blue(int32_t dy) const { return blueRows_[dy + shape_.reach]; }
    // Red, green, blue and zero of the row dy away from the centre row, at the strip's first column.
    const int16_t* pixels(int32_t dy) const { return pixelRows_[dy + shape_.reach]; }
    // Blue alone of the row dy away from the centre row, at the strip's first column.
    const int16_t* blueAlone(int32_t dy) const { return blueAloneRows_[dy + shape_.reach]; }
    // The rows of redGreen and blue as a table: index dy (-reach to reach)
    // gives the row dy away from the centre row. Valid until the next reset.
    const int16_t* const* redGreenRows() const { return redGreenRows_.data() + shape_.reach; }
    const int16_t* const* blueRows() const { return blueRows_.data() + shape_.reach; }
    // The rows of pixels as a table, index dy as above.
    const int16_t* const* pixelRows() const { return pixelRows_.data() + shape_.reach; }

private:
    void loadRow(int32_t row);
    // Spreads `count` copies of one pixel into a slot from window column x on.
    void spreadCopies(const int16_t* pixel, int16_t* slot, int32_t x, int32_t count) const;
    // The planes of a row's slot from window column x on.
    WindowPlanes planesAt(int16_t* slot, int32_t x) const;
    int16_t* slotOf(int32_t row) { return storage_.data() + static_cast<size_t>(row % slots_) * slotValues_; }

    WindowShape shape_ = {};
    SpreadPixels spread_ = spreadPixelsPlainly;
    // Window columns before the strip's first: more than the reach.
    int32_t lead_ = 0;
    int32_t slots_ = 0;
    size_t slotValues_ = 0;
    int32_t paddedWidth_ = 0;
    // The range of buffer rows held, empty when first > last.
    int32_t first_ = 0;
    int32_t last_ = -1;
    CacheAligned<int16_t> storage_;
    std::vector<const int16_t*> redGreenRows_;
    std::vector<const int16_t*> blueRows_;
    std::vector<const int16_t*> pixelRows_;
    std::vector<const int16_t*> blueAloneRows_;
};
