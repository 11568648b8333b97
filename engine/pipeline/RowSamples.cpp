#include "engine/pipeline/RowSamples.h"

void addressSamples(const SmoothingPlan& plan, const RowWindow& window, RowSamples& samples, bool withPairs) {
    samples.centreRedGreen = window.redGreen(0);
    samples.centreBlue = window.blue(0);
    samples.centrePixels = window.pixels(0);
    samples.centreBlueAlone = window.blueAlone(0);
    samples.redGreenRows = window.redGreenRows();
    samples.blueRows = window.blueRows();
    samples.pairs.resize(withPairs ? plan.offsets.size() : 0);
    for (size_t k = 0; k < samples.pairs.size(); ++k) {
        const SampleOffset o = plan.offsets[k];
        // the window holds at least the reach on either side of the strip
        samples.pairs[k] = {window.redGreen(o.dy) + 2 * o.dx,  window.blue(o.dy) + 2 * o.dx,
                            window.redGreen(-o.dy) - 2 * o.dx, window.blue(-o.dy) - 2 * o.dx,
                            window.blueAlone(o.dy) + o.dx,     window.blueAlone(-o.dy) - o.dx};
    }
    samples.lines.resize(plan.lines.size());
    // in locals: a store to the samples could change the window, as far as
    // the compiler knows
    const int16_t* const* pixelRows = window.pixelRows();
    const LineSample* lineSamples = plan.lines.data();
    LineAddresses* lines = samples.lines.data();
    const size_t lineCount = plan.lines.size();
    for (size_t k = 0; k < lineCount; ++k) {
        const LineSample& s = lineSamples[k];
        lines[k] = {pixelRows[s.dy] + 4 * s.dx, pixelRows[-s.dy] - 4 * s.dx};
    }
}
