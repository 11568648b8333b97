// The row engine against the plain per-pixel engine: seeded random regions of
// every radius, shape and placement, driven as the runs drive them (the final
// run streamed in bands, the preview smoothed whole and then stored), on every
// kernel form this processor has and on one or more threads. Output and the
// preview's smoothed values must agree byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "KernelForRun.h"
#include "TestImages.h"
#include "X87Control.h"
#include "engine/pipeline/WorkerPoolParts.h"
#include "engine/layout/KernelTable.h"
#include "engine/pixels/PixelStore.h"
#include "engine/kernels/RowKernels.h"
#include "engine/pipeline/BandPipeline.h"
#include "engine/pixels/RowTransfer.h"
#include "engine/pipeline/SmoothingRun.h"
#include "engine/reference/PixelPasses.h"

// Names the kernel form in failure messages.
void PrintTo(KernelLevel level, std::ostream* out) {
    *out << kernelLevelName(level);
}

namespace {

constexpr int displayBytes = previewDisplaySize * previewDisplaySize * 4;

// One region and how it is shown: a random draw of everything the passes read.
struct Case {
    int imageWidth, imageHeight, planes, padding;
    int width, height, originX, originY;
    int radius;
    bool masked;
    int zoom, displayOffsetX, displayOffsetY;
    bool dialog;
    // the final run's band, the preview's store steps
    int chunkRows;
    int threads;
    Pattern pattern;
    unsigned seed;

    std::string describe() const {
        return std::to_string(width) + "x" + std::to_string(height) + " of " + std::to_string(imageWidth) + "x" +
               std::to_string(imageHeight) + " at " + std::to_string(originX) + "," + std::to_string(originY) +
               " radius " + std::to_string(radius) + " planes " + std::to_string(planes) + (masked ? " masked" : "") +
               " zoom " + std::to_string(zoom) + " offsets " + std::to_string(displayOffsetX) + "," +
               std::to_string(displayOffsetY) + (dialog ? " preview" : " final") + " chunks " +
               std::to_string(chunkRows) + " threads " + std::to_string(threads) + " " + patternName(pattern);
    }
};

// What a run left behind: its output, and a preview's smoothed values.
struct Outcome {
    std::vector<uint8_t> display;
    std::vector<int16_t> smoothed;

    bool operator==(const Outcome& other) const { return display == other.display && smoothed == other.smoothed; }
};

class Engines {
public:
    Engines(const Case& c, KernelLevel level)
        : c_(c),
          level_(level),
          image_(makeImage(c.pattern, c.imageWidth, c.imageHeight, c.planes, c.padding, c.seed)),
          mask_(makeMask(c.imageWidth, c.imageHeight, 3, c.seed + 1)),
          kernel_(std::make_unique<SmoothingKernel>()) {}

    Outcome plain() {
        Outcome outcome = start();
        std::vector<int16_t> workA(outcome.smoothed.size());
        std::vector<int16_t> workB(outcome.smoothed.size());
        const PlainWork work = {workA.data(), workB.data()};
        for (int pass = 0; pass < smoothingPassCount; ++pass)
            for (int32_t y = 0; y < c_.height; ++y)
                for (int32_t x = 0; x < c_.width; ++x)
                    processPixel(run_, work, pass, y, x);
        if (c_.dialog)
            outcome.smoothed = workB;
        return outcome;
    }

    // Without a thread count the run has no WorkerPool: the caller's thread alone.
    Outcome rows() {
        std::optional<WorkerPool> workers;
        if (c_.threads > 0)
            run_.threads = &workers.emplace(c_.threads).parts();
        Outcome outcome = rowsWithThreads();
        run_.threads = nullptr;
        return outcome;
    }

    // As the dialog runs them, with one set of threads for every run: a run
    // smooths another image part way and is abandoned, and the next starts
    // over on this one in the same buffers.
    Outcome rowsAfterAnAbandonedRun() {
        WorkerPool workers(c_.threads);
        run_.threads = &workers.parts();
        Outcome outcome = start();
        const TestImage other =
            makeImage(Pattern::noise, c_.imageWidth, c_.imageHeight, c_.planes, c_.padding, c_.seed + 7);
        run_.source = other.bytes.data();
        run_.kernelLevel = level_;
        const BandLayout layout = bandLayoutOf(run_, c_.chunkRows);
        std::vector<int16_t> rows(layout.values);
        BandSteps steps;
        // cut short after the first smoothing pass
        steps.progressed = [&](int64_t done) { return done < 2 * c_.height; };
        const bool finished = smoothPasses(run_, layout, rows.data(), outcome.smoothed.data(), steps);
        EXPECT_FALSE(finished) << "the first run was not cut short";
        run_.source = image_.bytes.data();
        outcome = rowsWithThreads(std::move(outcome));
        run_.threads = nullptr;
        return outcome;
    }

private:
    // A fresh outcome and the run placed into it.
    Outcome start() {
        Outcome outcome;
        outcome.display.assign(displayBytes + 4096, untouchedOutput);
        outcome.smoothed.assign(size_t(c_.width) * c_.height * 3, untouchedWork);
        place(outcome);
        return outcome;
    }

    Outcome rowsWithThreads() { return rowsWithThreads(start()); }

    // The final run streamed in bands of chunkRows; the preview smoothed
    // whole, then stored chunkRows rows at a time.
    Outcome rowsWithThreads(Outcome outcome) {
        run_.kernelLevel = level_;
        const BandLayout layout = bandLayoutOf(run_, c_.chunkRows);
        std::vector<int16_t> rows(layout.values);
        if (!c_.dialog) {
            EXPECT_TRUE(streamPasses(run_, layout, rows.data(), BandSteps()));
            outcome.smoothed.assign(outcome.smoothed.size(), untouchedWork);
            return outcome;
        }
        EXPECT_TRUE(smoothPasses(run_, layout, rows.data(), outcome.smoothed.data(), BandSteps()));
        for (int32_t first = 0; first < c_.height; first += c_.chunkRows)
            storeRows(run_, outcome.smoothed.data(), 0, first, std::min(first + c_.chunkRows, c_.height));
        return outcome;
    }

    void place(Outcome& outcome) {
        run_.source = image_.bytes.data();
        run_.sourceRowBytes = image_.rowBytes;
        run_.mask = c_.masked ? mask_.bytes.data() : nullptr;
        run_.maskRowBytes = c_.masked ? mask_.rowBytes : 0;
        // the final run writes the host's buffer; a preview its 600 x 600 display
        run_.destination = outcome.display.data();
        run_.destinationRowBytes = c_.dialog ? previewDisplaySize * c_.planes : c_.imageWidth * c_.planes + 7;
        run_.planes = c_.planes;
        run_.width = c_.width;
        run_.height = c_.height;
        run_.originX = c_.originX;
        run_.originY = c_.originY;
        run_.zoom = c_.zoom;
        run_.displayOffsetX = c_.displayOffsetX;
        run_.displayOffsetY = c_.displayOffsetY;
        attachKernel(run_, *kernel_, c_.radius);
    }

    Case c_;
    KernelLevel level_;
    TestImage image_;
    TestImage mask_;
    std::unique_ptr<SmoothingKernel> kernel_;
    SmoothingRun run_;
};

// Region sides that matter: a single pixel, fewer than a vector group, fewer
// than the kernel's reach, a chunk boundary, and a little beyond.
int drawSide(std::mt19937& random) {
    static const int sides[] = {1, 2, 3, 5, 7, 8, 9, 11, 16, 17, 23, 31, 33, 40, 63, 64, 65, 70};
    return sides[random() % (sizeof sides / sizeof sides[0])];
}

Case drawCase(std::mt19937& random, int radius) {
    Case c;
    c.width = drawSide(random);
    c.height = drawSide(random);
    c.imageWidth = c.width + int(random() % 4);
    c.imageHeight = c.height + int(random() % 4);
    c.originX = int(random() % (c.imageWidth - c.width + 1));
    c.originY = int(random() % (c.imageHeight - c.height + 1));
    c.planes = random() % 2 ? 4 : 3;
    c.padding = int(random() % 3) * 5;
    c.radius = radius;
    c.masked = random() % 2;
    c.dialog = random() % 3 != 0;
    c.zoom = c.dialog && random() % 2 ? 200 : 100;
    c.displayOffsetX = c.zoom == 200 ? int(random() % 9) : 0;
    c.displayOffsetY = c.zoom == 200 ? int(random() % 9) : 0;
    c.chunkRows = random() % 2 ? 16 : 31;
    c.threads = 1 + int(random() % 3);
    c.pattern = static_cast<Pattern>(random() % 6);
    c.seed = unsigned(random());
    return c;
}

class RowEngine : public ::testing::TestWithParam<KernelLevel> {
protected:
    void SetUp() override {
        if (!kernelLevelAvailable(GetParam()))
            GTEST_SKIP() << "this processor lacks the kernel level";
    }
};

TEST_P(RowEngine, MatchesThePlainEngineOnRandomRegionsOfEveryRadius) {
    std::mt19937 random(20240611u + unsigned(GetParam()));
    for (int radius = 0; radius <= 127; ++radius) {
        const Case c = drawCase(random, radius);
        SCOPED_TRACE(c.describe());
        Engines engines(c, GetParam());
        const Outcome expected = engines.plain();
        ASSERT_TRUE(engines.rows() == expected);
    }
}

// Regions large enough for the work to be shared among threads.
TEST_P(RowEngine, MatchesThePlainEngineWhenThreadsShareThePasses) {
    const Case base = {330, 90, 3, 0, 300, 80, 17, 6, 100, false, 100, 0, 0, false, 31, 2, Pattern::edges, 5};
    std::vector<Case> cases = {base};
    Case masked = base;
    masked.masked = true;
    masked.planes = 4;
    masked.radius = 127;
    masked.threads = 3;
    masked.chunkRows = 16;
    Case alone = masked;
    alone.threads = 0;
    Case preview = base;
    preview.dialog = true;
    preview.radius = 40;
    preview.pattern = Pattern::noise;
    // bands long enough for the threads to share their rows
    preview.chunkRows = 64;
    cases.push_back(masked);
    cases.push_back(alone);
    cases.push_back(preview);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.describe());
        Engines engines(c, GetParam());
        const Outcome expected = engines.plain();
        ASSERT_TRUE(engines.rows() == expected);
    }
}

// The rows a window holds are never taken for another run's, even where the
// buffer is the same and a thread's band lies within reach of the top.
TEST_P(RowEngine, MatchesThePlainEngineAfterAnAbandonedRun) {
    Case c = {330, 90, 3, 0, 300, 8, 17, 6, 100, false, 100, 0, 0, true, 16, 2, Pattern::edges, 5};
    for (int threads : {2, 3}) {
        c.threads = threads;
        // strips of columns, and bands long enough for the threads to share rows
        c.chunkRows = threads == 2 ? 16 : 64;
        SCOPED_TRACE(c.describe());
        Engines engines(c, GetParam());
        const Outcome expected = engines.plain();
        ASSERT_TRUE(engines.rowsAfterAnAbandonedRun() == expected);
    }
}

// A host may leave its thread's x87 unit at 24 or 53 bits: the filter's
// thread then runs at that precision, its helper threads at their own.
TEST_P(RowEngine, MatchesThePlainEngineWhateverTheHostsX87Precision) {
    if (!haveX87)
        GTEST_SKIP() << "no x87 unit on this processor";
    Case c = {120, 70, 3, 0, 120, 70, 0, 0, 40, true, 100, 0, 0, false, 16, 2, Pattern::noise, 9};
    for (int radius : {0, 40, 100}) {
        c.radius = radius;
        SCOPED_TRACE(c.describe());
        Engines engines(c, GetParam());
        const Outcome expected = engines.plain();
        for (X87Precision precision : allX87Precisions) {
            const HostX87Precision host(precision);
            ASSERT_TRUE(engines.rows() == expected) << precisionName(precision);
            ASSERT_TRUE(engines.plain() == expected) << precisionName(precision);
        }
    }
}

std::string testNameOf(const ::testing::TestParamInfo<KernelLevel>& info) {
    static const char* const names[] = {"portable", "sse2", "avx2", "avx512"};
    return names[static_cast<int>(info.param)];
}

// Every form is listed: those this processor lacks are reported as skipped.
INSTANTIATE_TEST_SUITE_P(Kernels, RowEngine, ::testing::ValuesIn(allKernelLevels), testNameOf);

}  // namespace
