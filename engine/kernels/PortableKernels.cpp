// The row kernels in plain C++, for processors without SSE2 and as the
// pattern the SIMD forms follow.
#include "engine/kernels/RowKernels.h"

#include "engine/kernels/DirectionSearch.h"
#include "engine/kernels/LineFinish.h"

namespace {

int32_t squaredDistance(const int16_t* redGreen, const int16_t* blue, const int16_t* centreRedGreen,
                        const int16_t* centreBlue) {
    // Red and green lie interleaved in one plane and blue in another; both planes advance two
    // values a column.
    const int32_t r = redGreen[0] - centreRedGreen[0];
    const int32_t g = redGreen[1] - centreRedGreen[1];
    const int32_t b = blue[0] - centreBlue[0];
    return r * r + g * g + b * b;
}

// Errors are laid out pair by pair: pair k's chunk columns fill errors[k * chunkColumns] onward,
// so count must not exceed chunkColumns.
void pairErrors(const SmoothingPlan& plan, const RowSamples& samples, int32_t x0, int32_t count, int32_t* errors) {
    const int16_t* centreRedGreen = samples.centreRedGreen + 2 * x0;
    const int16_t* centreBlue = samples.centreBlue + 2 * x0;
    for (size_t k = 0; k < plan.offsets.size(); ++k) {
        const PairAddresses& pair = samples.pairs[k];
        int32_t* out = errors + k * chunkColumns;
        for (int32_t i = 0; i < count; ++i) {
            // The pair's planes are indexed by window column, while the centre pointers were
            // already moved to x0.
            const int32_t at = 2 * (x0 + i);
            out[i] = squaredDistance(pair.plusRedGreen + at, pair.plusBlue + at, centreRedGreen + 2 * i,
                                     centreBlue + 2 * i) +
                     squaredDistance(pair.minusRedGreen + at, pair.minusBlue + at, centreRedGreen + 2 * i,
                                     centreBlue + 2 * i);
        }
    }
}

// Pair k's error at errors[k * stride]. In 64-bit integers: exact whatever
// precision the host left the x87 unit at.
int64_t directionError(const SmoothingPlan& plan, const int32_t* errors, size_t stride, int d) {
    int64_t sum = 0;
    // Direction d owns terms termStart[d] to termStart[d + 1] - 1; each term names a pair, scaled
    // by stride so one routine reads a chunk's errors (stride chunkColumns) or one column's packed
    // errors (stride 1).
    for (int32_t t = plan.termStart[d]; t < plan.termStart[d + 1]; ++t)
        sum += static_cast<int64_t>(plan.terms[t].weight) * errors[plan.terms[t].offset * stride];
    return sum;
}

int32_t leastErrorDirection(const SmoothingPlan& plan, const int32_t* errors, size_t stride) {
    int64_t lowest = directionError(plan, errors, stride, 0);
    int32_t chosen = 0;
    for (int d = 1; d < kernelDirections; ++d) {
        const int64_t error = directionError(plan, errors, stride, d);
        // Only a strictly smaller error replaces the choice, so a tie keeps the lower direction:
        // errors 10, 7, 7 choose direction 1.
        if (error < lowest) {
            lowest = error;
            chosen = d;
        }
    }
    return chosen;
}

// The plain form takes the exact search for every column, with no float pass before it.
void bestDirections(const SmoothingPlan& plan, const int32_t* errors, int32_t count, int32_t* best) {
    for (int32_t i = 0; i < count; ++i)
        best[i] = exactBestDirection(plan, errors, i);
}

void finishColumns(const SmoothingPlan& plan, const RowSamples& samples, int32_t x0, int32_t count, const int32_t* best,
                   int16_t* target) {
    for (int32_t i = 0; i < count; ++i) {
        const int32_t x = x0 + i;
        const int d = best[i];
        int32_t wideSum[workChannels] = {};
        int32_t narrowSum[workChannels] = {};
        // Direction d's lines are lines[lineStart[d]] to lines[lineStart[d + 1] - 1]; each sample
        // pixel spans four values, of which only the work channels are read.
        for (int32_t k = plan.lineStart[d]; k < plan.lineStart[d + 1]; ++k) {
            const LineSample& s = plan.lines[k];
            const int16_t* plus = samples.lines[k].plus + 4 * x;
            const int16_t* minus = samples.lines[k].minus + 4 * x;
            for (int c = 0; c < workChannels; ++c) {
                // The two samples share the line's weights, so they are added before one multiply
                // per weight.
                wideSum[c] += (plus[c] + minus[c]) * s.wide;
                narrowSum[c] += (plus[c] + minus[c]) * s.narrow;
            }
        }
        // The centre is read at four values a pixel, but the target is written packed,
        // workChannels values a pixel.
        finishPixel(plan, d, wideSum, narrowSum, samples.centrePixels + 4 * x, target + workChannels * i);
    }
}

}  // namespace

int32_t exactBestDirectionAt(const SmoothingPlan& plan, const RowSamples& samples, int32_t x) {
    // a plan has no more pairs than the kernel table has entries
    int32_t errors[kernelCapacity];
    // The row pointers are indexed relative to the centre row 0, so the minus sample reads row
    // -o.dy at column x - o.dx.
    const int16_t* centreRedGreen = samples.redGreenRows[0] + 2 * x;
    const int16_t* centreBlue = samples.blueRows[0] + 2 * x;
    for (size_t k = 0; k < plan.offsets.size(); ++k) {
        const SampleOffset o = plan.offsets[k];
        const int32_t plus = 2 * (x + o.dx);
        const int32_t minus = 2 * (x - o.dx);
        errors[k] = squaredDistance(samples.redGreenRows[o.dy] + plus, samples.blueRows[o.dy] + plus, centreRedGreen,
                                    centreBlue) +
                    squaredDistance(samples.redGreenRows[-o.dy] + minus, samples.blueRows[-o.dy] + minus,
                                    centreRedGreen, centreBlue);
    }
    // Each pair's error lies next to the last here, hence stride 1.
    return leastErrorDirection(plan, errors, 1);
}

int32_t exactBestDirection(const SmoothingPlan& plan, const int32_t* errors, int32_t i) {
    // Starting at column i with stride chunkColumns reads that column's error from each pair's
    // run.
    return leastErrorDirection(plan, errors + i, chunkColumns);
}

// bestDirectionsFromSamples stays null, so this form always goes through the pair errors.
const RowKernels portableRowKernels = {pairErrors, bestDirections, finishColumns, spreadPixelsPlainly};
