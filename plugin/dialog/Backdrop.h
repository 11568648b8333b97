// What the filter dialog shows where there is no image to show: the backdrop
// colour beyond the image's edge and outside the selection, and the
// checkerboard behind transparent pixels.
#pragma once

#include <cstdint>

constexpr uint8_t backdropRed = 227;
constexpr uint8_t backdropGreen = 217;
constexpr uint8_t backdropBlue = 203;

// Grey of the 4 x 4 checkerboard square that (x, y) lies in.
constexpr int checkerGrey(int x, int y) {
    return ((x ^ y) & 4) ? 255 : 192;
}
