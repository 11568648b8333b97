// The kernel table rearranged for smoothing whole rows: every distinct pair of
// samples once, each direction's error as a weighted list of those pairs, and
// the samples on each direction's line. Portable: no Windows header.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/layout/KernelSize.h"

struct KernelTable;

// The two samples at +(dy, dx) and -(dy, dx) from the centre.
struct SampleOffset {
    int32_t dy;
    int32_t dx;
};

// One pair's share of a direction's error: the summed wide weights of every
// entry of that direction that uses the pair.
struct ErrorTerm {
    int32_t offset;
    // the same weight for float sums: an integer far below 2^24, so exact
    float roughWeight;
    int32_t weight;
};

// A term's float weight in every lane of a 256-bit vector: a multiply-add
// takes it straight from memory where the form has no broadcast within one.
struct alignas(32) EightWeights {
    float lanes[8];
};

// One entry of a direction's line, with its two weights.
struct LineSample {
    int32_t dy;
    int32_t dx;
    int32_t wide;
    int32_t narrow;
};

// Division by a fixed divisor as a multiplication and a shift, exact for every
// value from 0 to 2^31 - 1; a negative value is divided plainly.
struct ExactDivisor {
    uint64_t multiplier = 1;
    int shift = 0;
    int32_t divisor = 1;

    int32_t divide(int32_t n) const {
        return n >= 0 ? static_cast<int32_t>((static_cast<uint64_t>(n) * multiplier) >> shift) : n / divisor;
    }
};

ExactDivisor exactDivisor(int32_t divisor);

// Line weights of two rings side by side, as 16-bit lanes for a multiply-add:
// the wide weights of the pair four times over, then the narrow ones.
struct RingPairWeights {
    int16_t wide[8];
    int16_t narrow[8];
};

// Every worker of a pass reads the plan for every pixel: it fills whole cache
// lines of its own, so that no write near it slows the readers down.
struct alignas(64) SmoothingPlan {
    // The farthest any sample lies from its centre, in rows or columns.
    int32_t reach = 0;
    std::vector<SampleOffset> offsets;
    // Terms of direction d: terms[termStart[d]] up to terms[termStart[d + 1]].
    std::vector<ErrorTerm> terms;
    // terms[t]'s roughWeight, eight times over.
    std::vector<EightWeights> eightWeights;
    int32_t termStart[kernelDirections + 1] = {};
    // Whether direction d has the very terms of a lower direction: its error is
    // then always equal to that one's, and the lower direction wins the tie.
    bool repeats[kernelDirections] = {};
    // Samples of direction d: lines[lineStart[d]] up to lines[lineStart[d + 1]].
    std::vector<LineSample> lines;
    int32_t lineStart[kernelDirections + 1] = {};
    // Weight totals of each line, at least 1, and twice each as a divisor:
    // the sums count both samples of a pair.
    int32_t wideTotal[kernelDirections] = {};
    int32_t narrowTotal[kernelDirections] = {};
    ExactDivisor wideDivisor[kernelDirections];
    ExactDivisor narrowDivisor[kernelDirections];
    // 2 x total, and its reciprocal rounded to a float: kernels estimate the
    // quotient by multiplying, then settle it exactly with the remainder.
    int32_t wideDivisorValue[kernelDirections] = {};
    int32_t narrowDivisorValue[kernelDirections] = {};
    float wideRoughReciprocal[kernelDirections] = {};
    float narrowRoughReciprocal[kernelDirections] = {};
    // Weights of direction d's rings two by two, from pairs[pairStart[d]] on;
    // an odd ring out is paired with a weight of 0.
    std::vector<RingPairWeights> pairs;
    int32_t pairStart[kernelDirections + 1] = {};
    // The lines of each direction when every direction has as many, ring by
    // ring with the same weights (as the kernel table makes them): then
    // direction 0's ring weights serve them all. 0 otherwise.
    int32_t uniformLines = 0;
    // N when the terms and repeats are those the kernel table makes for N
    // rings, in the same order (RingSchedule.h): a form may then use code made
    // for that layout, reading only the weights from here. 0 otherwise.
    int32_t fixedRings = 0;
};

SmoothingPlan planFor(const KernelTable& table);
