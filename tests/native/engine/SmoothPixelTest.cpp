// The smoothing operator on hand-worked fixtures: the choice of the line, the
// blend of its two means, the damping of a darkening and the clamped samples
// at a corner, each worked from the operator's formulas.
#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "engine/layout/KernelTable.h"
#include "engine/reference/SmoothPixel.h"

namespace {

// The operator's kernel; large, so kept out of the stack.
KernelTable table;

// A working buffer of one value on every channel, with a different centre.
struct WorkFixture {
    WorkFixture(int width, int height, int background)
        : width(width), values(size_t(width) * height * 3, int16_t(background)) {}

    void set(int y, int x, int value) {
        for (int c = 0; c < 3; ++c)
            values[(size_t(y) * width + x) * 3 + c] = int16_t(value);
    }

    int width;
    std::vector<int16_t> values;
};

// The operator's result holds `value` on every channel.
void expectEveryChannel(const WorkPixel& result, int value) {
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(result.channel[c], value) << "channel " << c;
}

class SmoothPixel : public ::testing::Test {
protected:
    // Radius 0: rings 1 and 2 weigh (420, 563) and (227, 76).
    void SetUp() override { table.prepare(kernelKeyOf(0, 0), 9, 9); }
};

TEST_F(SmoothPixel, LiftsALoneDarkPixelFullyToTheLineMean) {
    WorkFixture fixture(9, 9, 1600);
    fixture.set(4, 4, 0);
    // wide mean 561, narrow mean 190: too far apart, so the narrow one alone
    const auto result = smoothPixel(table, 4, 4, fixture.values.data());
    expectEveryChannel(result, 190);
}

TEST_F(SmoothPixel, DarkensALoneBrightPixelOnlyInPart) {
    WorkFixture fixture(9, 9, 0);
    fixture.set(4, 4, 1600);
    // the line mean is 1409; the darkening is damped to 1494
    const auto result = smoothPixel(table, 4, 4, fixture.values.data());
    expectEveryChannel(result, 1494);
}

// At radius 0 ring 1 samples the centre itself in every direction but 0 and 8,
// so a centre on a flat background picks direction 1, whose line holds the
// centre twice on ring 1 and the background (above and below) on ring 2:
//   A = ((2Q x 420 + 2V x 227) / 647) / 2,  B = ((2Q x 563 + 2V x 76) / 639) / 2.
TEST_F(SmoothPixel, BlendsTheLineMeansAndDampsOnlyADarkening) {
    struct Case {
        const char* what;
        int centre, background;
        int expected;
    };
    const Case cases[] = {
        // A 1070, B 1023: diff 3 x 47^2 = 6627, alpha 5661, R = 1044, brighter: taken
        {"brighter, means blended", 1000, 1200, 1044},
        // A 1129, B 1176, alpha 5661, R = 1154; darker: dist 3 x 46^2 / 20 = 317,
        // gamma 11971 keeps most of the change
        {"darker, gamma in range", 1200, 1000, 1155},
        // A 2648, B 3594: alpha 0, R = B; dist 35429 puts gamma below its floor,
        // 4096, so a third of the change: 4080 - 486 / 3
        {"darker, gamma at its floor", 4080, 0, 3918},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorkFixture fixture(9, 9, c.background);
        fixture.set(4, 4, c.centre);
        const auto result = smoothPixel(table, 4, 4, fixture.values.data());
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_EQ(result.channel[ch], c.expected) << "channel " << ch;
    }
}

// Neighbours of the centre (1000), d = 100: the diagonal pair 1100 and 900 errs
// exactly as the anti-diagonal pair 1100 and 1100 (directions 3 to 5 against 11
// to 13), the upright and level neighbours (1200) more. Direction 3 wins the tie:
// its line averages to the centre, which stays; direction 13 would brighten it.
TEST_F(SmoothPixel, OnATieTheLowerDirectionWins) {
    WorkFixture fixture(9, 9, 1000);
    fixture.set(5, 5, 1100);
    fixture.set(3, 3, 900);
    fixture.set(3, 5, 1100);
    fixture.set(5, 3, 1100);
    for (const auto& [y, x] : {std::pair{3, 4}, std::pair{5, 4}, std::pair{4, 3}, std::pair{4, 5}})
        fixture.set(y, x, 1200);
    const auto result = smoothPixel(table, 4, 4, fixture.values.data());
    expectEveryChannel(result, 1000);
}

// An upright line through the centre: directions 0, 1, 2, 14 and 15 see only
// the line, err by nothing and keep it as it is; a direction across it would
// pull it towards the dark background.
TEST_F(SmoothPixel, KeepsALineThroughThePixel) {
    WorkFixture fixture(9, 9, 0);
    for (int y = 0; y < 9; ++y)
        fixture.set(y, 4, 1600);
    const auto result = smoothPixel(table, 4, 4, fixture.values.data());
    expectEveryChannel(result, 1600);
}

// At the corner a sample beyond the region is clamped to it, rows and columns
// apart: direction 1's upper ring-2 sample (-1, 0) reads the centre itself, so
// its line holds 0, 0, 0 and 1600 instead of the interior's 0, 0, 1600, 1600:
// B = ((1600 x 76) / 639) / 2 = 95, half of what the same pixel gets inside.
TEST_F(SmoothPixel, ClampsSamplesBeyondTheCornerToTheRegion) {
    WorkFixture fixture(9, 9, 1600);
    fixture.set(0, 0, 0);
    const auto result = smoothPixel(table, 0, 0, fixture.values.data());
    expectEveryChannel(result, 95);
}

TEST_F(SmoothPixel, LeavesAUniformRegionAlone) {
    WorkFixture fixture(9, 9, 2345);
    for (int y : {0, 4, 8}) {
        for (int x : {0, 4, 8}) {
            const auto result = smoothPixel(table, y, x, fixture.values.data());
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(result.channel[c], 2345) << "at " << y << "," << x;
        }
    }
}

TEST(SmoothPixelRange, StaysInRangeAtTheCornersOfHarshImages) {
    std::mt19937 random(7);
    for (int size : {1, 2, 3, 5}) {
        for (int radius : {0, 100, 127}) {
            table.prepare(kernelKeyOf(radius, 0), size, size);
            WorkFixture fixture(size, size, 0);
            for (int16_t& value : fixture.values)
                value = random() % 2 ? 4080 : 0;
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    const auto result = smoothPixel(table, y, x, fixture.values.data());
                    for (int c = 0; c < 3; ++c) {
                        EXPECT_GE(result.channel[c], 0);
                        EXPECT_LE(result.channel[c], 4080);
                    }
                }
            }
        }
    }
}

}  // namespace
