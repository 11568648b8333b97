// The smoothing operator on hand-worked fixtures: a lone dark pixel is lifted
// fully, a lone bright one is darkened only in part.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "plugin/engine/KernelTable.h"
#include "plugin/engine/SmoothPixel.h"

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

class SmoothPixel : public ::testing::Test {
protected:
    // Radius 0: rings 1 and 2 weigh (420, 563) and (227, 76).
    void SetUp() override {
        table.prepare(18, 0, 9, 9);
        table.dirty = 1;
    }
};

TEST_F(SmoothPixel, LiftsALoneDarkPixelFullyToTheLineMean) {
    WorkFixture fixture(9, 9, 1600);
    fixture.set(4, 4, 0);
    // wide mean 561, narrow mean 190: too far apart, so the narrow one alone
    const auto result = smoothPixel(table, 4, 4, fixture.values.data());
    ASSERT_TRUE(result.has_value());
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(result->channel[c], 190) << "channel " << c;
}

TEST_F(SmoothPixel, DarkensALoneBrightPixelOnlyInPart) {
    WorkFixture fixture(9, 9, 0);
    fixture.set(4, 4, 1600);
    // the line mean is 1409; the darkening is damped to 1494
    const auto result = smoothPixel(table, 4, 4, fixture.values.data());
    ASSERT_TRUE(result.has_value());
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(result->channel[c], 1494) << "channel " << c;
}

TEST_F(SmoothPixel, LeavesAUniformRegionAlone) {
    WorkFixture fixture(9, 9, 2345);
    for (int y : {0, 4, 8}) {
        for (int x : {0, 4, 8}) {
            const auto result = smoothPixel(table, y, x, fixture.values.data());
            ASSERT_TRUE(result.has_value());
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(result->channel[c], 2345) << "at " << y << "," << x;
        }
    }
}

TEST_F(SmoothPixel, GivesNoResultWhileTheTableIsClean) {
    WorkFixture fixture(9, 9, 100);
    table.dirty = 0;
    EXPECT_FALSE(smoothPixel(table, 4, 4, fixture.values.data()).has_value());
}

TEST(SmoothPixelRange, StaysInRangeAtTheCornersOfHarshImages) {
    std::mt19937 random(7);
    for (int size : {1, 2, 3, 5}) {
        for (int radius : {0, 100, 127}) {
            table.prepare(radiusTermOf(radius), 0, size, size);
            table.dirty = 1;
            WorkFixture fixture(size, size, 0);
            for (int16_t& value : fixture.values)
                value = random() % 2 ? 4080 : 0;
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) {
                    const auto result = smoothPixel(table, y, x, fixture.values.data());
                    ASSERT_TRUE(result.has_value());
                    for (int c = 0; c < 3; ++c) {
                        EXPECT_GE(result->channel[c], 0);
                        EXPECT_LE(result->channel[c], 4080);
                    }
                }
            }
        }
    }
}

}  // namespace
