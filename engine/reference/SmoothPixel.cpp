#include "SmoothPixel.h"

#include <cstddef>

#include "engine/layout/KernelTable.h"
#include "engine/pixels/PixelBlend.h"

namespace {

// The centre pixel and whether its samples may fall outside the region.
struct Site {
    int32_t y;
    int32_t x;
    ptrdiff_t index;
    bool nearEdge;
};

// Pixel indices of the two samples of entry k.
struct SamplePair {
    ptrdiff_t plus;
    ptrdiff_t minus;
};

ptrdiff_t clampedIndex(const KernelTable& table, int32_t y, int32_t x) {
    const int32_t row = clampTo(y, 0, table.height - 1);
    const int32_t column = clampTo(x, 0, table.width - 1);
    return static_cast<ptrdiff_t>(row) * table.width + column;
}

SamplePair samplesOf(const KernelTable& table, const Site& site, int k) {
    if (!site.nearEdge)
        return {site.index + table.offset[k], site.index - table.offset[k]};
    // near the edge each sample is clamped to the region, rows and columns apart
    return {clampedIndex(table, site.y + table.dy[k], site.x + table.dx[k]),
            clampedIndex(table, site.y - table.dy[k], site.x - table.dx[k])};
}

const int16_t* pixelAt(const int16_t* buffer, ptrdiff_t index) {
    return buffer + index * workChannels;
}

int32_t squaredDistance(const int16_t* a, const int16_t* b) {
    int32_t sum = 0;
    for (int c = 0; c < workChannels; ++c) {
        const int32_t d = a[c] - b[c];
        sum += d * d;
    }
    return sum;
}

// The direction whose samples differ least from the centre, the lower index on a tie.
int bestDirection(const KernelTable& table, const Site& site, const int16_t* from) {
    int64_t error[kernelDirections] = {};
    const int16_t* centre = pixelAt(from, site.index);
    for (int k = 0; k < table.count; ++k) {
        const SamplePair pair = samplesOf(table, site, k);
        const int32_t d =
            squaredDistance(pixelAt(from, pair.plus), centre) + squaredDistance(pixelAt(from, pair.minus), centre);
        // the sums outgrow 32 bits
        error[k % kernelDirections] += static_cast<int64_t>(d) * table.wideWeight[k];
    }
    int best = 0;
    for (int d = 1; d < kernelDirections; ++d) {
        if (error[d] < error[best])
            best = d;
    }
    return best;
}

// The wide and the narrow weighted means of the samples on one line.
struct LineMeans {
    int32_t wide[workChannels];
    int32_t narrow[workChannels];
};

LineMeans lineMeans(const KernelTable& table, const Site& site, const int16_t* from, int direction) {
    int64_t wideSum[workChannels] = {};
    int64_t narrowSum[workChannels] = {};
    int64_t wideTotal = 0;
    int64_t narrowTotal = 0;
    for (int k = direction; k < table.count; k += kernelDirections) {
        const SamplePair pair = samplesOf(table, site, k);
        const int16_t* plus = pixelAt(from, pair.plus);
        const int16_t* minus = pixelAt(from, pair.minus);
        for (int c = 0; c < workChannels; ++c) {
            const int32_t both = plus[c] + minus[c];
            wideSum[c] += static_cast<int64_t>(both) * table.wideWeight[k];
            narrowSum[c] += static_cast<int64_t>(both) * table.narrowWeight[k];
        }
        wideTotal += table.wideWeight[k];
        narrowTotal += table.narrowWeight[k];
    }
    // rings that all weigh nothing must not divide by zero
    if (wideTotal < 1)
        wideTotal = 1;
    if (narrowTotal < 1)
        narrowTotal = 1;
    LineMeans means;
    for (int c = 0; c < workChannels; ++c) {
        // each sum counts both samples of a pair, hence the halving
        means.wide[c] = static_cast<int32_t>(wideSum[c] / wideTotal / 2);
        means.narrow[c] = static_cast<int32_t>(narrowSum[c] / narrowTotal / 2);
    }
    return means;
}

}  // namespace

WorkPixel smoothPixel(const KernelTable& table, int32_t y, int32_t x, const int16_t* from) {
    const int32_t n = table.rings;
    const bool nearEdge = x < n || y < n || x > table.width - n - 1 || y > table.height - n - 1;
    const Site site = {y, x, static_cast<ptrdiff_t>(y) * table.width + x, nearEdge};
    const int direction = bestDirection(table, site, from);
    const LineMeans means = lineMeans(table, site, from, direction);
    const int16_t* centre = pixelAt(from, site.index);
    const int32_t centreValues[workChannels] = {centre[0], centre[1], centre[2]};
    return limitDarkening(centreValues, blendMeans(means.wide, means.narrow));
}
