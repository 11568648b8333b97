// Images of 16 bits a channel: the conversions into and out of the working
// values, and whole runs against the 8-bit route on images whose samples are
// 8-bit values x 257, which must meet the 8-bit route's working values.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "KernelForRun.h"
#include "TestImages.h"
#include "engine/PlainSmoothing.h"
#include "engine/pipeline/BandPipeline.h"
#include "engine/pixels/DeepSamples.h"
#include "engine/pipeline/WorkerPoolParts.h"
#include "engine/layout/KernelTable.h"
#include "engine/pixels/PixelStore.h"
#include "engine/pipeline/SmoothingRun.h"
#include "engine/reference/PixelPasses.h"

namespace {

TEST(DeepSamples, EightBitValuesTimes257MeetTheEightBitWorkingValues) {
    for (uint32_t value = 0; value <= 255; ++value) {
        ASSERT_EQ(deepToWork(value * 257), int16_t(value * workScale)) << value;
        ASSERT_EQ(workToDeep(int32_t(value * workScale)), value * 257) << value;
    }
}

TEST(DeepSamples, EveryWorkingValueHasItsOwnSampleAndComesBack) {
    uint16_t previous = 0;
    for (int32_t work = 0; work <= 4080; ++work) {
        const uint16_t sample = workToDeep(work);
        ASSERT_EQ(deepToWork(sample), work);
        ASSERT_TRUE(work == 0 || sample > previous) << work;
        previous = sample;
    }
    EXPECT_EQ(workToDeep(4080), 65535);
    EXPECT_EQ(deepToWork(65535), 4080);
    // the store keeps values in range, as the 8-bit store does
    EXPECT_EQ(workToDeep(-3), 0);
    EXPECT_EQ(workToDeep(4100), 65535);
}

// An image and a mask at 8 bits, and the same values x 257 at 16 bits.
struct DeepCase {
    int width, height, planes, radius;
    bool masked;
    int threads;
};

class DeepRun {
public:
    explicit DeepRun(const DeepCase& c) : c_(c) {
        image_ = makeImage(Pattern::noise, c.width, c.height, c.planes, 0, 77);
        mask_ = makeMask(c.width, c.height, 0, 78);
        deepImage_ = widened(image_.bytes);
        deepMask_ = widened(mask_.bytes);
    }

    // The 8-bit route: the plain engine.
    std::vector<uint8_t> eightBit() const {
        std::vector<uint8_t> output(image_.bytes.size());
        SmoothingImages images;
        images.planes = c_.planes;
        images.source = {image_.bytes.data(), image_.rowBytes};
        if (c_.masked)
            images.mask = {mask_.bytes.data(), mask_.rowBytes};
        images.destination = {output.data(), image_.rowBytes};
        smoothPlainly(images, c_.width, c_.height, c_.radius);
        return output;
    }

    // The 16-bit image streamed to a destination of `destinationBytes` a
    // sample, its selection held at `maskBytes` a sample.
    std::vector<uint8_t> deep(int destinationBytes, int maskBytes) {
        std::vector<uint8_t> output(image_.bytes.size() * destinationBytes);
        SmoothingRun run;
        run.source = reinterpret_cast<const uint8_t*>(deepImage_.data());
        run.sourceRowBytes = image_.rowBytes * 2;
        run.sourceSampleBytes = 2;
        if (c_.masked) {
            run.mask = maskBytes == 2 ? reinterpret_cast<const uint8_t*>(deepMask_.data()) : mask_.bytes.data();
            run.maskRowBytes = mask_.rowBytes * maskBytes;
            run.maskSampleBytes = maskBytes;
        }
        run.destination = output.data();
        run.destinationRowBytes = image_.rowBytes * destinationBytes;
        run.destinationSampleBytes = destinationBytes;
        run.planes = c_.planes;
        run.width = c_.width;
        run.height = c_.height;
        SmoothingKernel kernel;
        attachKernel(run, kernel, c_.radius);
        WorkerPool workers(c_.threads);
        run.threads = &workers.parts();
        const BandLayout layout = bandLayoutOf(run);
        std::vector<int16_t> rows(layout.values);
        EXPECT_TRUE(streamPasses(run, layout, rows.data(), BandSteps()));
        return output;
    }

    static std::vector<uint16_t> samples(const std::vector<uint8_t>& bytes) {
        std::vector<uint16_t> values(bytes.size() / 2);
        std::memcpy(values.data(), bytes.data(), bytes.size());
        return values;
    }

    const TestImage& image() const { return image_; }
    const TestImage& mask() const { return mask_; }

private:
    static std::vector<uint16_t> widened(const std::vector<uint8_t>& bytes) {
        std::vector<uint16_t> values(bytes.size());
        for (size_t i = 0; i < bytes.size(); ++i)
            values[i] = uint16_t(bytes[i] * 257);
        return values;
    }

    DeepCase c_;
    TestImage image_, mask_;
    std::vector<uint16_t> deepImage_, deepMask_;
};

const DeepCase deepCases[] = {
    {1, 1, 3, 40, false, 1},   {37, 29, 3, 0, false, 2}, {37, 29, 4, 100, true, 1},
    {90, 70, 3, 127, true, 2}, {64, 3, 4, 60, false, 3},
};

std::string describe(const DeepCase& c) {
    return std::to_string(c.width) + "x" + std::to_string(c.height) + " planes " + std::to_string(c.planes) +
           " radius " + std::to_string(c.radius) + (c.masked ? " masked" : "") + " threads " +
           std::to_string(c.threads);
}

// Reduced to 8 bits as the 8-bit route stores, a 16-bit image of 8-bit
// values x 257 gives the 8-bit route's bytes: selection, transparency and all.
TEST(DeepRun, ToEightBitsGivesTheEightBitRoutesBytes) {
    for (const DeepCase& c : deepCases) {
        SCOPED_TRACE(describe(c));
        DeepRun run(c);
        EXPECT_EQ(run.deep(1, 2), run.eightBit());
        EXPECT_EQ(run.deep(1, 1), run.eightBit());
    }
}

// At 16 bits every smoothed sample is the 8-bit route's working value stored
// at 16 bits; the selection blends at 16 bits and transparency passes as is.
TEST(DeepRun, AtSixteenBitsKeepsTheWorkingValuesTheEightBitRouteStores) {
    for (DeepCase c : deepCases) {
        SCOPED_TRACE(describe(c));
        const bool masked = c.masked;
        c.masked = false;
        DeepRun plain(c);
        const std::vector<uint16_t> smoothed = DeepRun::samples(plain.deep(2, 2));
        const std::vector<uint8_t> eightBit = plain.eightBit();
        for (size_t i = 0; i < smoothed.size(); ++i) {
            const bool transparency = c.planes == 4 && i % 4 == 3;
            if (transparency) {
                ASSERT_EQ(smoothed[i], plain.image().bytes[i] * 257) << "sample " << i;
                continue;
            }
            const int16_t work = deepToWork(smoothed[i]);
            ASSERT_EQ(workToDeep(work), smoothed[i]) << "sample " << i;
            ASSERT_EQ(toByte(work), eightBit[i]) << "sample " << i;
        }
        if (!masked)
            continue;
        c.masked = true;
        DeepRun selected(c);
        const std::vector<uint16_t> blended = DeepRun::samples(selected.deep(2, 2));
        EXPECT_EQ(DeepRun::samples(selected.deep(2, 1)), blended) << "an 8-bit selection counts as x 257";
        for (size_t i = 0; i < blended.size(); ++i) {
            const size_t pixel = i / c.planes;
            const uint64_t m = selected.mask().bytes[pixel] * 257u;
            const uint64_t s = selected.image().bytes[i] * 257u;
            const bool transparency = c.planes == 4 && i % 4 == 3;
            const uint64_t expected = transparency ? s : (s * (65535 - m) + m * smoothed[i]) / 65535;
            ASSERT_EQ(blended[i], expected) << "sample " << i;
        }
    }
}

}  // namespace
