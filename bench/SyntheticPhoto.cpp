/*
 * Gives the same image every time for a given size. A fixed seed drives Gaussian noise of spread 6
 * over per-channel gradients across x and y. The disc and the bar shift all three channels, and
 * each sum is clamped to 0..255.
 */
#include "SyntheticPhoto.h"

#include <algorithm>
#include <random>

namespace {

// Shapes with hard edges: a bright disc and a dark bar, placed relative to the size.
int shapeShift(int x, int y, int width, int height) {
    const int dx = x - width / 3;
    const int dy = y - height / 2;
    const int radius = std::min(width, height) / 5;
    // The squared distance is compared in long long, so large sizes cannot overflow int.
    if (static_cast<long long>(dx) * dx + static_cast<long long>(dy) * dy < static_cast<long long>(radius) * radius)
        return 70;
    if (x > width * 3 / 5 && x < width * 4 / 5 && y > height / 6)
        return -80;
    return 0;
}

}  // namespace

Image syntheticPhoto(int width, int height) {
    Image image;
    std::string error;
    allocateImage(image, width, height, 3, error);
    std::mt19937 random(12345);
    std::normal_distribution<double> noise(0.0, 6.0);
    uint8_t* pixel = image.pixels.data();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int shift = shapeShift(x, y, width, height);
            const int base[3] = {40 + 150 * x / width, 60 + 120 * y / height, 170 - 100 * x / width};
            for (int c = 0; c < 3; ++c)
                *pixel++ = static_cast<uint8_t>(std::clamp(base[c] + shift + static_cast<int>(noise(random)), 0, 255));
        }
    }
    return image;
}
