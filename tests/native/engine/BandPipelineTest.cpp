// The six passes streamed in bands against the plain per-pixel engine on
// whole images: every seam between bands and between the threads' strips,
// bands shorter than the kernel's reach, images shorter than one band, one
// row or one column wide; and a run stopped part way.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "KernelForRun.h"
#include "TestImages.h"
#include "engine/PlainSmoothing.h"
#include "engine/pipeline/BandPipeline.h"
#include "engine/pipeline/WorkerPoolParts.h"
#include "engine/layout/KernelTable.h"
#include "engine/pipeline/SmoothingRun.h"
#include "engine/reference/PixelPasses.h"

namespace {

// Fill around the rolling rows: a sample read from beyond them changes the result.
constexpr int16_t guardValue = 4080;
constexpr size_t guardValues = 4096;

struct Case {
    int width, height;
    int radius;
    // 0: the band the width gets
    int bandRows;
    // 0: no WorkerPool, the caller's thread alone
    int threads;
    int planes;
    bool masked;
    Pattern pattern;

    std::string describe() const {
        return std::to_string(width) + "x" + std::to_string(height) + " radius " + std::to_string(radius) + " band " +
               std::to_string(bandRows) + " threads " + std::to_string(threads) + " planes " + std::to_string(planes) +
               (masked ? " masked " : " ") + patternName(pattern);
    }
};

class Streamed {
public:
    explicit Streamed(const Case& c, unsigned seed)
        : c_(c),
          image_(makeImage(c.pattern, c.width, c.height, c.planes, 3, seed)),
          mask_(makeMask(c.width, c.height, 2, seed + 1)),
          kernel_(std::make_unique<SmoothingKernel>()) {}

    int outputRowBytes() const { return c_.width * c_.planes + 5; }

    std::vector<uint8_t> plain() const {
        std::vector<uint8_t> output(size_t(outputRowBytes()) * c_.height, untouchedOutput);
        SmoothingImages images;
        images.planes = c_.planes;
        images.source = {image_.bytes.data(), image_.rowBytes};
        if (c_.masked)
            images.mask = {mask_.bytes.data(), mask_.rowBytes};
        images.destination = {output.data(), outputRowBytes()};
        smoothPlainly(images, c_.width, c_.height, c_.radius);
        return output;
    }

    // Whether the last layout had the threads share rows.
    bool sharedRows() const { return sharedRows_; }

    // Streams the run; goOn sees every report and may stop it.
    template <typename GoOn>
    bool stream(std::vector<uint8_t>& output, const GoOn& goOn) {
        output.assign(size_t(outputRowBytes()) * c_.height, untouchedOutput);
        SmoothingRun run = runInto(output.data());
        const BandLayout layout = layoutFor(run);
        BandSteps steps;
        steps.progressed = goOn;
        return streamPasses(run, layout, rows_.data() + guardValues, steps);
    }

    // Streams the run with the source, mask and destination rolling too: the
    // source rows are copied in as the fetch asks for them, the output rows
    // copied out as they are stored.
    bool streamRolling(std::vector<uint8_t>& output) {
        output.assign(size_t(outputRowBytes()) * c_.height, untouchedOutput);
        SmoothingRun run = runInto(nullptr);
        const BandLayout layout = layoutFor(run);
        std::vector<uint8_t> source(size_t(layout.sourceRowsHeld) * image_.rowBytes, 0xEE);
        std::vector<uint8_t> mask(size_t(layout.sourceRowsHeld) * mask_.rowBytes, 0xEE);
        std::vector<uint8_t> destination(size_t(layout.destinationRowsHeld) * outputRowBytes(), untouchedOutput);
        run.source = source.data();
        run.mask = c_.masked ? mask.data() : nullptr;
        run.sourceRowsHeld = layout.sourceRowsHeld;
        run.destination = destination.data();
        run.destinationRowsHeld = layout.destinationRowsHeld;
        int32_t fetched = 0;
        BandSteps steps;
        steps.fetching = [&](int32_t endRow) {
            for (; fetched < endRow; ++fetched) {
                const size_t slot = fetched % layout.sourceRowsHeld;
                std::copy_n(image_.pixel(fetched, 0), image_.rowBytes, source.begin() + slot * image_.rowBytes);
                std::copy_n(mask_.pixel(fetched, 0), mask_.rowBytes, mask.begin() + slot * mask_.rowBytes);
            }
            return true;
        };
        steps.stored = [&](int32_t firstRow, int32_t endRow) {
            for (int32_t y = firstRow; y < endRow; ++y)
                std::copy_n(destination.begin() + size_t(y % layout.destinationRowsHeld) * outputRowBytes(),
                            outputRowBytes(), output.begin() + size_t(y) * outputRowBytes());
            return true;
        };
        return streamPasses(run, layout, rows_.data() + guardValues, steps);
    }

    bool guardsIntact() const {
        const auto isGuard = [](int16_t v) { return v == guardValue; };
        return std::all_of(rows_.begin(), rows_.begin() + guardValues, isGuard) &&
               std::all_of(rows_.end() - guardValues, rows_.end(), isGuard);
    }

private:
    SmoothingRun runInto(uint8_t* destination) {
        SmoothingRun run;
        run.source = image_.bytes.data();
        run.sourceRowBytes = image_.rowBytes;
        run.mask = c_.masked ? mask_.bytes.data() : nullptr;
        run.maskRowBytes = c_.masked ? mask_.rowBytes : 0;
        run.destination = destination;
        run.destinationRowBytes = outputRowBytes();
        run.planes = c_.planes;
        run.width = c_.width;
        run.height = c_.height;
        attachKernel(run, *kernel_, c_.radius);
        if (c_.threads > 0 && !threads_)
            threads_.emplace(c_.threads);
        run.threads = threads_ ? &threads_->parts() : nullptr;
        return run;
    }

    BandLayout layoutFor(const SmoothingRun& run) {
        const BandLayout layout = bandLayoutOf(run, c_.bandRows);
        sharedRows_ = layout.threadsShareRows;
        rows_.assign(layout.values + 2 * guardValues, guardValue);
        std::fill(rows_.begin() + guardValues, rows_.end() - guardValues, untouchedWork);
        return layout;
    }

    Case c_;
    TestImage image_;
    TestImage mask_;
    std::unique_ptr<SmoothingKernel> kernel_;
    std::optional<WorkerPool> threads_;
    std::vector<int16_t> rows_;
    bool sharedRows_ = false;
};

// Shapes with seams of every kind: images taller than many bands, shorter
// than one, one row, one column, narrower than a kernel group, and wide
// enough for the threads to split the columns.
TEST(BandPipeline, MatchesThePlainEngineOnEveryShapeBandAndThreadCount) {
    const struct {
        int width, height;
    } shapes[] = {{1, 1}, {1, 90}, {90, 1}, {3, 150}, {7, 2}, {40, 33}, {33, 97}, {130, 70}, {260, 12}};
    const int bandRows[] = {1, 3, 5, 16, 0};
    std::mt19937 random(20261217u);
    for (const auto& shape : shapes) {
        for (int radius : {0, 40, 100, 127}) {
            for (int band : bandRows) {
                Case c;
                c.width = shape.width;
                c.height = shape.height;
                c.radius = radius;
                c.bandRows = band;
                c.threads = int(random() % 4);
                c.planes = random() % 2 ? 4 : 3;
                c.masked = random() % 2;
                c.pattern = static_cast<Pattern>(random() % 6);
                SCOPED_TRACE(c.describe());
                Streamed streamed(c, unsigned(random()));
                std::vector<uint8_t> output;
                std::vector<int64_t> reports;
                ASSERT_TRUE(streamed.stream(output, [&](int64_t done) {
                    reports.push_back(done);
                    return true;
                }));
                ASSERT_EQ(output, streamed.plain());
                ASSERT_TRUE(streamed.guardsIntact());
                // every report finishes more rows, and the last one all six passes
                ASSERT_FALSE(reports.empty());
                ASSERT_TRUE(std::is_sorted(reports.begin(), reports.end()));
                ASSERT_EQ(std::adjacent_find(reports.begin(), reports.end()), reports.end());
                ASSERT_EQ(reports.back(), int64_t(smoothingPassCount) * c.height);
            }
        }
    }
}

// Bands long enough for the threads to share their rows, through many of
// them: each thread's window takes in the rows above its share again, which
// the rolling buffers must still hold.
TEST(BandPipeline, MatchesThePlainEngineWhenTheThreadsShareRows) {
    std::mt19937 random(424242u);
    for (int threads : {2, 3, 4}) {
        for (int radius : {40, 100, 127}) {
            const Case c{48 + int(random() % 40), 300, radius, 0, threads, 3, false, Pattern::edges};
            SCOPED_TRACE(c.describe());
            Streamed streamed(c, unsigned(random()));
            std::vector<uint8_t> output;
            ASSERT_TRUE(streamed.stream(output, [](int64_t) { return true; }));
            ASSERT_TRUE(streamed.sharedRows()) << "the threads did not share rows";
            ASSERT_EQ(output, streamed.plain());
            ASSERT_TRUE(streamed.guardsIntact());
        }
    }
}

// A random radius for every band size and thread count, on an image where
// both strips and bands have seams.
TEST(BandPipeline, MatchesThePlainEngineAtEveryRadius) {
    std::mt19937 random(5150u);
    for (int radius = 0; radius <= 127; radius += 1 + int(random() % 9)) {
        Case c{60 + int(random() % 40), 40 + int(random() % 30), radius,
               1 + int(random() % 24),  int(random() % 4),       random() % 2 ? 4 : 3,
               random() % 2 == 0,       Pattern::noise};
        SCOPED_TRACE(c.describe());
        Streamed streamed(c, unsigned(random()));
        std::vector<uint8_t> output;
        ASSERT_TRUE(streamed.stream(output, [](int64_t) { return true; }));
        ASSERT_EQ(output, streamed.plain());
    }
}

// A source read in and a destination written out as the run goes, each
// holding only the rows the layout asks for.
TEST(BandPipeline, MatchesThePlainEngineWithTheSourceAndDestinationRolling) {
    std::mt19937 random(31337u);
    const struct { int width, height; } shapes[] = {{1, 1}, {90, 1}, {1, 70}, {41, 150}, {130, 64}};
    for (const auto& shape : shapes) {
        for (int radius : {0, 60, 127}) {
            for (int band : {1, 7, 0}) {
                Case c{shape.width,          shape.height,      radius,        band, int(random() % 4),
                       random() % 2 ? 4 : 3, random() % 2 == 0, Pattern::edges};
                SCOPED_TRACE(c.describe());
                Streamed streamed(c, unsigned(random()));
                std::vector<uint8_t> output;
                ASSERT_TRUE(streamed.streamRolling(output));
                ASSERT_EQ(output, streamed.plain());
            }
        }
    }
}

// Stopped at any report, the run ends there: no further pass runs and the
// answer says it did not finish.
TEST(BandPipeline, StopsAtTheReportThatSaysSo) {
    const Case c{50, 120, 40, 8, 2, 3, false, Pattern::edges};
    Streamed streamed(c, 9);
    std::vector<uint8_t> output;
    std::vector<int64_t> all;
    ASSERT_TRUE(streamed.stream(output, [&](int64_t done) {
        all.push_back(done);
        return true;
    }));
    for (size_t stopAt : {size_t(0), all.size() / 2, all.size() - 1}) {
        std::vector<int64_t> seen;
        EXPECT_FALSE(streamed.stream(output,
                                     [&](int64_t done) {
                                         seen.push_back(done);
                                         return seen.size() <= stopAt;
                                     }))
            << "stopped at report " << stopAt;
        EXPECT_EQ(seen, std::vector<int64_t>(all.begin(), all.begin() + stopAt + 1));
    }
    // stopped at the first report, only the fetch has run: nothing was stored
    streamed.stream(output, [](int64_t) { return false; });
    EXPECT_EQ(output, std::vector<uint8_t>(output.size(), untouchedOutput));
}

// The rolling rows follow the width and the reach, never the height.
TEST(BandPipeline, RowsFollowTheWidthAndReachNotTheHeight) {
    SmoothingKernel kernel;
    SmoothingRun run;
    const auto valuesFor = [&](int width, int height, int radius) {
        run.width = width;
        run.height = height;
        attachKernel(run, kernel, radius);
        return bandLayoutOf(run).values;
    };
    EXPECT_EQ(valuesFor(5000, 3000, 100), valuesFor(5000, 30000, 100));
    EXPECT_LT(valuesFor(5000, 3000, 0), valuesFor(5000, 3000, 127));
    EXPECT_GT(valuesFor(10000, 3000, 100), valuesFor(5000, 3000, 100));
    // five rolling buffers of a band and the reach, three values a pixel
    const BandLayout layout = bandLayoutOf(run, 20);
    EXPECT_EQ(layout.rowsHeld, 20 + layout.reach);
    EXPECT_EQ(layout.values, size_t(5) * layout.rowsHeld * run.width * 3);
}

}  // namespace
