#include "engine/layout/KernelTable.h"

#include <cmath>

#include "engine/layout/X87Precision.h"

namespace {

constexpr double spreadScale = 0.3003866304256165;
constexpr double twoPi = 6.283185307179586;
constexpr double directionStep = 0.19634954084936207;  // a sixteenth of half a turn

int32_t clampOffset(int32_t value, int32_t rings) {
    if (value < 1 - rings)
        return 1 - rings;
    if (value > rings - 1)
        return rings - 1;
    return value;
}

// Appends the 16 directions of ring distance `ring`.
void appendRing(KernelTable& table, int32_t ring, int32_t spread) {
    const int32_t wide = kernelWeight(table.rings - ring + 1, table.rings, spread);
    const int32_t narrow = kernelWeight(table.rings - ring + 1, table.rings, spread / 3);
    for (int j = 0; j < kernelDirections; ++j) {
        const double theta = j * directionStep;
        // truncation toward zero folds most of the first ring onto the centre
        const int32_t dy = clampOffset(static_cast<int32_t>(ring * std::cos(theta)), table.rings);
        const int32_t dx = clampOffset(static_cast<int32_t>(ring * std::sin(theta)), table.rings);
        const int k = table.count++;
        table.dy[k] = dy;
        table.dx[k] = dx;
        table.offset[k] = dy * table.width + dx;
        table.wideWeight[k] = wide;
        table.narrowWeight[k] = narrow;
    }
}

}  // namespace

int32_t kernelWeight(int32_t a, int32_t b, int32_t spread) {
    const double s = (spread * (1.0 / 3.0) + 1.0) * spreadScale;
    const int32_t distance = a - b;
    const double square = static_cast<double>(distance * distance);
    // the normalising factor is the root of 2 pi s, not s times the root of 2 pi
    const double w = std::exp(-square / (2.0 * s * s)) * (1.0 / std::sqrt(twoPi * s)) * 1000.0;
    return static_cast<int32_t>(w);
}

void KernelTable::prepare(KernelKey key, int32_t regionWidth, int32_t regionHeight) {
    radiusTerm = key.radiusTerm;
    detailTerm = key.detailTerm;
    width = regionWidth;
    height = regionHeight;

    int32_t spread = radiusTerm / 3;
    if (spread < 6)
        spread = 6;
    rings = spread / 4;
    if (rings < 3)
        rings = 3;
    count = 0;
    // the weights must not depend on the precision the caller's thread runs at
    const FullX87Precision precision;
    // rings are appended whole: a ring that would not fit the table is left out
    for (int32_t ring = 1; ring < rings && count + kernelDirections <= kernelCapacity; ++ring)
        appendRing(*this, ring, spread);
}
