/*
 * Smooths each pixel along the best of 16 directions, over whole-image copies whose reads clamp at
 * the edges. entriesFor lays out rings 1 to n - 1 of a radius's ring bound, 16 directions per
 * ring, and gives each ring a wide and a narrow truncated Gaussian weight. smoothOne picks, per
 * pixel, the direction whose mirrored samples differ least from it. It averages that direction's
 * samples under both weights and blends the two averages. smoothAll applies this to every pixel
 * from an unchanged input, and referenceSmooth scales by 16, runs four passes, scales back and
 * mixes through the selection.
 */
#include "ReferenceSmoother.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using Pixel = std::array<int64_t, 3>;
using Plane = std::vector<Pixel>;

struct Entry {
    int direction;
    int dy;
    int dx;
    int64_t wide;
    int64_t narrow;
};

// The weight depends on a and b only through their difference, and int() truncates it toward zero,
// so small tails become 0 and add nothing to the sums.
int gaussian(int a, int b, int spread) {
    const double s = (spread * (1.0 / 3.0) + 1.0) * 0.3003866304256165;
    const double square = double((a - b) * (a - b));
    const double w = std::exp(-square / (2 * s * s)) * (1 / std::sqrt(6.283185307179586 * s)) * 1000;
    return int(w);
}

// Radius 40 gives 58 / 3 = 19; radius 0 gives 18 / 3 = 6, the floor; radius 127 gives 48.
int spreadFor(int radius) {
    return std::max((radius + 18) / 3, 6);
}

// Radius 40 gives 19 / 4 = 4; radius 0 gives max(1, 3) = 3; radius 127 gives 48 / 4 = 12.
int ringBound(int radius) {
    return std::max(spreadFor(radius) / 4, 3);
}

// Entries run ring by ring, 16 per ring, so entry k is ring k / 16 + 1 and direction k % 16;
// radius 40 yields (4 - 1) x 16 = 48. At ring i the Gaussian's arguments differ by 1 - i, so ring
// 1 takes the peak weight, and the narrow weight uses a third of the spread.
std::vector<Entry> entriesFor(int radius) {
    const int spread = spreadFor(radius);
    const int n = ringBound(radius);
    std::vector<Entry> entries;
    for (int i = 1; i <= n - 1; ++i) {
        for (int j = 0; j < 16; ++j) {
            const double theta = j * 0.19634954084936207;
            // int() truncates toward zero: ring 1, direction 0 gives dy = 1 and dx = 0, and on
            // short rings several directions share one step.
            const int dy = std::clamp(int(i * std::cos(theta)), 1 - n, n - 1);
            const int dx = std::clamp(int(i * std::sin(theta)), 1 - n, n - 1);
            entries.push_back({j, dy, dx, gaussian(n - i + 1, n, spread), gaussian(n - i + 1, n, spread / 3)});
        }
    }
    return entries;
}

struct Image {
    int width;
    int height;
    Plane pixels;

    // Coordinates outside the image snap to the nearest edge pixel, so samples past the border
    // repeat it.
    const Pixel& at(int y, int x) const {
        y = std::clamp(y, 0, height - 1);
        x = std::clamp(x, 0, width - 1);
        return pixels[size_t(y) * width + x];
    }
};

int64_t squareDistance(const Pixel& a, const Pixel& b) {
    int64_t sum = 0;
    for (int c = 0; c < 3; ++c)
        sum += (a[c] - b[c]) * (a[c] - b[c]);
    return sum;
}

Pixel smoothOne(const Image& from, const std::vector<Entry>& entries, int y, int x) {
    const Pixel q = from.at(y, x);
    int64_t error[16] = {};
    // Each entry costs the squared colour distance of both mirrored samples to the centre, times
    // the wide weight, summed per direction; min_element keeps the lowest direction on a tie.
    for (const Entry& e : entries) {
        const int64_t d =
            squareDistance(from.at(y + e.dy, x + e.dx), q) + squareDistance(from.at(y - e.dy, x - e.dx), q);
        error[e.direction] += d * e.wide;
    }
    const int best = int(std::min_element(error, error + 16) - error);

    Pixel sumWide{}, sumNarrow{};
    int64_t totalWide = 0, totalNarrow = 0;
    for (const Entry& e : entries) {
        if (e.direction != best)
            continue;
        const Pixel& p = from.at(y + e.dy, x + e.dx);
        const Pixel& m = from.at(y - e.dy, x - e.dx);
        for (int c = 0; c < 3; ++c) {
            sumWide[c] += (p[c] + m[c]) * e.wide;
            sumNarrow[c] += (p[c] + m[c]) * e.narrow;
        }
        totalWide += e.wide;
        totalNarrow += e.narrow;
    }
    // Keeps the divisions defined when every weight of the chosen direction truncated to 0.
    totalWide = std::max<int64_t>(totalWide, 1);
    totalNarrow = std::max<int64_t>(totalNarrow, 1);

    Pixel a, b;
    for (int c = 0; c < 3; ++c) {
        // Each sum holds a mirrored pair, hence the halving; all values are non-negative, so the
        // divisions round down.
        a[c] = sumWide[c] / totalWide / 2;
        b[c] = sumNarrow[c] / totalNarrow / 2;
    }
    // alpha is 12288 when the wide and narrow averages agree and reaches 0 once their squared
    // distance is 12288 or more, moving the blend from the wide toward the narrow average.
    const int64_t alpha = std::clamp<int64_t>(12288 - squareDistance(a, b), 0, 12288);
    Pixel r;
    for (int c = 0; c < 3; ++c)
        r[c] = (alpha * a[c] + (12288 - alpha) * b[c]) / 12288;

    // A result brighter in channel sum than the centre is kept; otherwise gamma, held between 4096
    // and 12288, leaves r at least a third of the blend with the centre.
    if (q[0] + q[1] + q[2] < r[0] + r[1] + r[2])
        return r;
    const int64_t gamma = std::clamp<int64_t>(12288 - squareDistance(q, r) / 20, 4096, 12288);
    Pixel result;
    for (int c = 0; c < 3; ++c)
        result[c] = (r[c] * gamma + (12288 - gamma) * q[c]) / 12288;
    return result;
}

Image smoothAll(const Image& from, const std::vector<Entry>& entries) {
    // Reading only `from` while writing the copy gives every pixel of a pass the previous pass's
    // values.
    Image to = from;
    for (int y = 0; y < from.height; ++y)
        for (int x = 0; x < from.width; ++x)
            to.pixels[size_t(y) * from.width + x] = smoothOne(from, entries, y, x);
    return to;
}

}  // namespace

// The same weight entriesFor gives ring `ring`, the narrow form at a third of the spread.
int referenceWeight(int radius, int ring, bool wide) {
    const int spread = spreadFor(radius);
    const int n = ringBound(radius);
    return gaussian(n - ring + 1, n, wide ? spread : spread / 3);
}

void referenceSmooth(const ReferenceInput& in, uint8_t* output, int outputRowBytes) {
    // Only the first three planes are read, each times 16.
    Image image{in.width, in.height, Plane(size_t(in.width) * in.height)};
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x)
            for (int c = 0; c < 3; ++c)
                image.pixels[size_t(y) * in.width + x][c] =
                    in.pixels[size_t(y) * in.rowBytes + size_t(x) * in.planes + c] * 16;

    const std::vector<Entry> entries = entriesFor(in.radius);
    // Four passes, each from the whole image the last one left.
    for (int pass = 0; pass < 4; ++pass)
        image = smoothAll(image, entries);

    for (int y = 0; y < in.height; ++y) {
        for (int x = 0; x < in.width; ++x) {
            const uint8_t* source = in.pixels + size_t(y) * in.rowBytes + size_t(x) * in.planes;
            uint8_t* target = output + size_t(y) * outputRowBytes + size_t(x) * in.planes;
            for (int c = 0; c < 3; ++c) {
                // Division by 16 truncates and the clamp keeps a byte; with selection byte m the
                // source counts (255 - m) / 255 and the smoothed value m / 255, so m = 0 leaves
                // the source.
                int64_t v = std::clamp<int64_t>(image.pixels[size_t(y) * in.width + x][c] / 16, 0, 255);
                if (in.mask) {
                    const int64_t m = in.mask[size_t(y) * in.maskRowBytes + x];
                    v = (source[c] * (255 - m) + m * v) / 255;
                }
                target[c] = uint8_t(v);
            }
            // Planes past the fourth are not written.
            if (in.planes > 3)
                target[3] = source[3];
        }
    }
}
