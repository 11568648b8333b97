// The passes driven pixel by pixel as a preview run drives them: a region at an
// origin, the 200% display, the preview switch and the store through the selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "KernelForRun.h"
#include "TestImages.h"
#include "engine/PlainSmoothing.h"
#include "engine/layout/KernelTable.h"
#include "engine/pixels/PixelStore.h"
#include "engine/pipeline/BandPipeline.h"
#include "engine/pixels/RowTransfer.h"
#include "engine/pipeline/SmoothingRun.h"
#include "engine/reference/PixelPasses.h"

namespace {

// Bytes in one row of the three-plane preview display, which the 200% test addresses directly.
constexpr int displayRowBytes = previewDisplaySize * 3;

// Where a region sits and how it is shown.
struct Placement {
    // Defaults place the region at the image's corner, at 100% and unshifted on the display.
    int originX = 0;
    int originY = 0;
    int zoom = 100;
    int displayOffsetX = 0;
    int displayOffsetY = 0;
};

// Every test gets a fresh kernel, run and work planes. place must come before runPasses or any
// direct processPixel call, since it sets the source, the mask, the work planes and the kernel.
class PixelPasses : public ::testing::Test {
protected:
    // Points the engine at `image` and the region, as a run's set-up does.
    void place(const TestImage& image, const TestImage* mask, int width, int height, const Placement& at) {
        run.source = image.bytes.data();
        run.sourceRowBytes = image.rowBytes;
        run.mask = mask ? mask->bytes.data() : nullptr;
        run.maskRowBytes = mask ? mask->rowBytes : 0;
        run.originX = at.originX;
        run.originY = at.originY;
        run.zoom = at.zoom;
        run.displayOffsetX = at.displayOffsetX;
        run.displayOffsetY = at.displayOffsetY;
        // Both work planes start as untouchedWork, three int16 values per region pixel in row
        // order, so values a pass never writes stay recognisable.
        workA.assign(size_t(width) * height * 3, untouchedWork);
        workB = workA;
        work = {workA.data(), workB.data()};
        run.planes = image.planes;
        run.width = width;
        run.height = height;
        // Radius 40 must match the 40 smoothedCrop gives smoothPlainly, or the expected and actual
        // outputs come from different kernels.
        attachKernel(run, *kernel, 40);
    }

    void runPasses(std::vector<uint8_t>& destination, int rowBytes) {
        run.destination = destination.data();
        run.destinationRowBytes = rowBytes;
        // Each pass covers the whole region, rows top to bottom, before the next pass starts.
        for (int pass = 0; pass < smoothingPassCount; ++pass)
            for (int y = 0; y < run.height; ++y)
                for (int x = 0; x < run.width; ++x)
                    processPixel(run, work, pass, y, x);
    }

    std::unique_ptr<SmoothingKernel> kernel = std::make_unique<SmoothingKernel>();
    SmoothingRun run;
    std::vector<int16_t> workA, workB;
    PlainWork work = {};
    // Covers the whole preview display and starts as untouchedOutput, so a test can tell the bytes
    // written from the rest.
    std::vector<uint8_t> display = std::vector<uint8_t>(size_t(displayRowBytes) * previewDisplaySize, untouchedOutput);
};

// A whole image smoothed at 100%, rows of its pixels only.
struct Smoothed {
    int width;
    int planes;
    std::vector<uint8_t> output;

    // Rows are width x planes bytes apart, as smoothedCrop writes them.
    const uint8_t* pixel(int y, int x) const { return output.data() + (size_t(y) * width + x) * planes; }
};

// The engine's answer for the region cut out of `image`, smoothed as a whole image.
Smoothed smoothedCrop(const TestImage& image, const TestImage* mask, int x0, int y0, int width, int height) {
    // The crop and its mask are filled pixel by pixel from the region at (x0, y0); the mask is
    // copied only when there is one.
    TestImage crop = makeImage(Pattern::uniform, width, height, image.planes, 0, 0);
    TestImage maskCrop = makeMask(width, height, 0, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < image.planes; ++c)
                crop.pixel(y, x)[c] = image.pixel(y0 + y, x0 + x)[c];
            if (mask)
                *maskCrop.pixel(y, x) = *mask->pixel(y0 + y, x0 + x);
        }
    }
    Smoothed result = {width, image.planes, std::vector<uint8_t>(size_t(width) * height * image.planes)};
    SmoothingImages images;
    images.planes = image.planes;
    images.source = {crop.bytes.data(), crop.rowBytes};
    // Without a selection images.mask keeps its default, and maskCrop goes unused.
    if (mask)
        images.mask = {maskCrop.bytes.data(), maskCrop.rowBytes};
    // Destination rows are exactly width x planes bytes apart, which is the layout Smoothed::pixel
    // reads.
    images.destination = {result.output.data(), width * image.planes};
    smoothPlainly(images, width, height, 40);
    return result;
}

TEST_F(PixelPasses, ARegionAtAnOriginReadsTheSourceAndMaskBehindIt) {
    const TestImage image = makeImage(Pattern::noise, 20, 15, 3, 4, 21);
    const TestImage mask = makeMask(20, 15, 2, 22);
    // The region's output must equal the crop smoothed as an image of its own. The source and mask
    // around a 9x8 region at (6, 3) of a 20x15 image therefore leave no trace, while the region's
    // own pixels must be read from behind the origin.
    const Smoothed expected = smoothedCrop(image, &mask, 6, 3, 9, 8);
    Placement at;
    at.originX = 6;
    at.originY = 3;
    place(image, &mask, 9, 8, at);
    // Rows of 9 x 3 = 27 bytes, as smoothedCrop's output has.
    std::vector<uint8_t> output(size_t(9) * 3 * 8, untouchedOutput);
    runPasses(output, 9 * 3);
    EXPECT_EQ(output, expected.output);
}

TEST_F(PixelPasses, At200PercentEachPixelFillsTwoByTwo) {
    const TestImage image = makeImage(Pattern::edges, 7, 5, 3, 0, 23);
    const Smoothed expected = smoothedCrop(image, nullptr, 0, 0, 7, 5);
    Placement at;
    at.zoom = 200;
    place(image, nullptr, 7, 5, at);
    runPasses(display, displayRowBytes);
    // A 7x5 region fills display columns 0 to 13 and rows 0 to 9. The loop also checks two more
    // columns and rows, which must stay untouched; display (9, 13) shows region pixel (4, 6).
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 16; ++x) {
            const uint8_t* shown = display.data() + y * displayRowBytes + x * 3;
            const bool covered = y < 10 && x < 14;
            for (int c = 0; c < 3; ++c) {
                const int want = covered ? expected.pixel(y / 2, x / 2)[c] : untouchedOutput;
                ASSERT_EQ(shown[c], want) << "display " << y << "," << x;
            }
        }
    }
}

TEST_F(PixelPasses, At200PercentTheDisplayEdgesHoldTheLastPixelsWritten) {
    // 310 region columns reach display column 620; offset 5 pushes the first ones below 0
    const TestImage image = makeImage(Pattern::gradient, 310, 2, 4, 0, 24);
    const Smoothed expected = smoothedCrop(image, nullptr, 0, 0, 310, 2);
    Placement at;
    at.zoom = 200;
    at.displayOffsetX = 5;
    // Four bytes per display pixel here, with 64 spare bytes after the last row to catch writes
    // past the display.
    std::vector<uint8_t> display4(size_t(previewDisplaySize) * 4 * previewDisplaySize + 64, untouchedOutput);
    place(image, nullptr, 310, 2, at);
    runPasses(display4, previewDisplaySize * 4);
    const int rowBytes = previewDisplaySize * 4;
    struct Case {
        int displayColumn;
        int regionColumn;
    };
    // column 0: region columns 0 to 2 all land there, 2 last; 599: every column from 302 on, 309 last
    const Case cases[] = {{0, 2}, {1, 3}, {2, 3}, {3, 4}, {598, 301}, {599, 309}};
    // Region column x covers display columns 2x - 5 and 2x - 4, clamped into the display. Column 3
    // covers 1 and 2, and column 302 covers 599 and 600, the latter clamped to 599; each region
    // row covers two display rows.
    for (const Case& c : cases) {
        for (int y = 0; y < 4; ++y) {
            const uint8_t* shown = display4.data() + y * rowBytes + c.displayColumn * 4;
            for (int p = 0; p < 4; ++p)
                ASSERT_EQ(shown[p], expected.pixel(y / 2, c.regionColumn)[p])
                    << "display " << y << "," << c.displayColumn << " plane " << p;
        }
    }
    // nothing lands beyond the display
    for (size_t i = size_t(rowBytes) * previewDisplaySize; i < display4.size(); ++i)
        ASSERT_EQ(display4[i], untouchedOutput);
}

TEST_F(PixelPasses, WithThePreviewOffTheDisplayShowsTheSource) {
    const TestImage image = makeImage(Pattern::noise, 6, 4, 4, 3, 25);
    Placement at;
    at.zoom = 200;
    place(image, nullptr, 6, 4, at);
    std::vector<uint8_t> display4(size_t(previewDisplaySize) * 4 * previewDisplaySize, untouchedOutput);
    run.destination = display4.data();
    run.destinationRowBytes = previewDisplaySize * 4;
    // Only the source copy runs, no pass at all. At 200%, display (y, x) must hold source pixel (y
    // / 2, x / 2) in all four planes over the 12x8 area the 6x4 region covers.
    copySourceRows(run, 0, run.height);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x)
            for (int p = 0; p < 4; ++p)
                ASSERT_EQ(display4[size_t(y) * previewDisplaySize * 4 + x * 4 + p], image.pixel(y / 2, x / 2)[p]);
}

// Pass 0 takes each channel times 16; pass 5 takes the working value back
// (divided by 16, rounded down) and mixes it with the source by the selection
// byte m: (s x (255 - m) + m x v) / 255. The fourth plane is the source's.
TEST_F(PixelPasses, FetchesTimesSixteenAndStoresThroughTheSelection) {
    struct Case {
        uint8_t mask;
        uint8_t expected[3];
    };
    // source 200, 10, 100; working values 1615, 4080, 0, that is 100, 255, 0
    const Case cases[] = {
        {0, {200, 10, 100}},    // the source alone
        {255, {100, 255, 0}},   // the smoothed value alone
        {128, {149, 132, 49}},  // 38200 / 255, 33910 / 255, 12700 / 255
        {1, {199, 10, 99}},     // 50900 / 255, 2795 / 255, 25400 / 255
        {254, {100, 254, 0}},   // 25600 / 255, 64780 / 255, 100 / 255
    };
    const int count = sizeof cases / sizeof cases[0];
    // The uniform image is only a frame: every pixel is overwritten below, and its fourth plane of
    // 40 + x lets the copy of that plane be checked per pixel.
    TestImage image = makeImage(Pattern::uniform, count, 1, 4, 0, 30);
    TestImage mask = makeMask(count, 1, 0, 31);
    for (int x = 0; x < count; ++x) {
        const uint8_t source[4] = {200, 10, 100, uint8_t(40 + x)};
        std::copy(source, source + 4, image.pixel(0, x));
        *mask.pixel(0, x) = cases[x].mask;
    }
    // At 100% and origin 0, output column x is region pixel x, count x 4 bytes in all.
    place(image, &mask, count, 1, Placement{});
    std::vector<uint8_t> output(size_t(count) * 4, untouchedOutput);
    run.destination = output.data();
    run.destinationRowBytes = count * 4;

    // Pass 0 alone on every pixel; its scaled fetch must land in workB, three values per pixel.
    for (int x = 0; x < count; ++x)
        processPixel(run, work, 0, 0, x);
    for (int x = 0; x < count; ++x) {
        const int16_t fetched[3] = {200 * 16, 10 * 16, 100 * 16};
        ASSERT_TRUE(std::equal(fetched, fetched + 3, workB.begin() + x * 3)) << "pixel " << x;
    }

    // The working values are set by hand so that pass 5 stores known numbers without passes 1 to
    // 4: 1615 / 16 rounds down to 100 and 4080 / 16 is 255.
    for (int x = 0; x < count; ++x) {
        const int16_t smoothed[3] = {1615, 4080, 0};
        std::copy(smoothed, smoothed + 3, workB.begin() + x * 3);
    }
    for (int x = 0; x < count; ++x)
        processPixel(run, work, 5, 0, x);
    for (int x = 0; x < count; ++x) {
        SCOPED_TRACE("mask " + std::to_string(cases[x].mask));
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(output[x * 4 + c], cases[x].expected[c]) << "channel " << c;
        // The fourth plane is the source's own 40 + x, whatever the selection byte.
        EXPECT_EQ(output[x * 4 + 3], 40 + x);
    }
}

}  // namespace
