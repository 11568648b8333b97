// The final run over the whole image: equal to the reference byte for byte,
// the selection blend, the transparency plane and the host's callbacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FinalRunHarness.h"
#include "TestImages.h"
#include "engine/pipeline/WorkerPoolParts.h"
#include "plugin/host/FilterJob.h"
#include "plugin/host/PlugInContext.h"
#include "plugin/host/RunFilter.h"

namespace {

struct Size {
    int width;
    int height;
};

// Padding after each row of the source, the output and the mask.
struct RowLayout {
    int source;
    int output;
    int mask;
};

// Parameterized on the radius; the instantiation below runs it at 0, 40, 100 and 127.
class FinalRunMatchesReference : public ::testing::TestWithParam<int> {};

// Covers every combination of four sizes, five patterns, three or four planes, with and without a
// mask, and two padding layouts: 160 runs per radius, each checked for its code, its bytes, its
// guard bands and its blocks.
TEST_P(FinalRunMatchesReference, OnEveryImageShapeAndLayout) {
    const int radius = GetParam();
    // 40 x 33 is wider and taller than twice the rings of every radius, so its
    // middle takes the fast path
    const Size sizes[] = {{1, 1}, {2, 3}, {7, 5}, {40, 33}};
    const Pattern patterns[] = {Pattern::noise, Pattern::edges, Pattern::gradient, Pattern::verticalStripes,
                                Pattern::horizontalStripes};
    const RowLayout layouts[] = {{0, 0, 0}, {5, 11, 3}};
    unsigned seed = 1;
    for (const Size& size : sizes) {
        for (Pattern pattern : patterns) {
            for (int planes : {3, 4}) {
                for (bool withMask : {false, true}) {
                    for (const RowLayout& layout : layouts) {
                        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " " +
                                     patternName(pattern) + " planes " + std::to_string(planes) +
                                     (withMask ? " masked" : "") + " padding " + std::to_string(layout.source));
                        const TestImage image =
                            makeImage(pattern, size.width, size.height, planes, layout.source, ++seed);
                        // The mask is made on every pass, used or not, so the seed advances by two
                        // each time and each image and mask gets its own seed.
                        const TestImage mask = makeMask(size.width, size.height, layout.mask, ++seed);
                        FinalRunSetup setup;
                        setup.source = &image;
                        setup.mask = withMask ? &mask : nullptr;
                        setup.radius = radius;
                        setup.outputPadding = layout.output;
                        const FinalRunResult result = runFinalPath(setup);
                        ASSERT_EQ(result.code, 0);
                        ASSERT_EQ(result.output, referenceOutput(setup));
                        ASSERT_TRUE(result.guardsIntact);
                        ASSERT_EQ(result.blocksLeft, 0);
                    }
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Radius, FinalRunMatchesReference, ::testing::Values(0, 40, 100, 127));

TEST(FinalRun, LeavesAUniformImageUnchanged) {
    const TestImage image = makeImage(Pattern::uniform, 45, 37, 4, 0, 3);
    for (int radius : {0, 40, 127}) {
        FinalRunSetup setup;
        setup.source = &image;
        setup.radius = radius;
        EXPECT_EQ(runFinalPath(setup).output, image.bytes) << "radius " << radius;
    }
}

// Columns cycle through mask values 0, 255 and 128: 0 keeps the source, 255 takes the unmasked
// smoothed value, and 128 mixes them; with s 100 and v 200 the mix is (100 x 127 + 128 x 200) /
// 255 = 38300 / 255 = 150.
TEST(FinalRun, BlendsWithTheSelectionMask) {
    const TestImage image = makeImage(Pattern::noise, 30, 20, 3, 0, 5);
    TestImage mask = makeMask(30, 20, 0, 6);
    const uint8_t columnMask[3] = {0, 255, 128};
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            *mask.pixel(y, x) = columnMask[x % 3];

    FinalRunSetup plain;
    plain.source = &image;
    const FinalRunResult smoothed = runFinalPath(plain);
    // Copied from the plain setup so the only difference between the two runs is the mask.
    FinalRunSetup masked = plain;
    masked.mask = &mask;
    const FinalRunResult blended = runFinalPath(masked);

    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 30; ++x) {
            for (int c = 0; c < 3; ++c) {
                const int s = image.pixel(y, x)[c];
                const int v = smoothed.pixel(y, x, 3)[c];
                const int expected = x % 3 == 0 ? s : x % 3 == 1 ? v : (s * 127 + 128 * v) / 255;
                ASSERT_EQ(blended.pixel(y, x, 3)[c], expected) << "at " << y << "," << x;
            }
        }
    }
}

// Source padding 2 and output padding 6 differ, so each pixel is found through its own image's row
// bytes.
TEST(FinalRun, CopiesTheFourthPlane) {
    const TestImage image = makeImage(Pattern::edges, 25, 18, 4, 2, 8);
    FinalRunSetup setup;
    setup.source = &image;
    setup.outputPadding = 6;
    const FinalRunResult result = runFinalPath(setup);
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 25; ++x)
            ASSERT_EQ(result.pixel(y, x, 4)[3], image.pixel(y, x)[3]) << "at " << y << "," << x;
}

// Whatever an earlier run smoothed with the same keys, the final run smooths
// the image it is given.
TEST(FinalRun, SmoothsAfreshAfterARunWithTheSameKeys) {
    // Both images share size and settings; the second run must match the reference for the second
    // image.
    const TestImage first = makeImage(Pattern::noise, 33, 27, 3, 0, 11);
    const TestImage second = makeImage(Pattern::edges, 33, 27, 3, 0, 12);
    FinalRunSetup setup;
    setup.source = &first;
    EXPECT_EQ(runFinalPath(setup).output, referenceOutput(setup));
    setup.source = &second;
    EXPECT_EQ(runFinalPath(setup).output, referenceOutput(setup));
}

// The final run takes its rolling rows for itself: it needs none of the
// preview's buffers, and without memory it stops before writing anything.
TEST(FinalRun, WithoutItsRowsReportsMissingMemoryAndWritesNothing) {
    const TestImage image = makeImage(Pattern::noise, 70, 64, 4, 0, 21);
    FinalRunSetup setup;
    setup.source = &image;
    setup.memoryRefused = true;
    const FinalRunResult refused = runFinalPath(setup);
    EXPECT_EQ(refused.code, resultMemoryFull);
    EXPECT_EQ(refused.output, std::vector<uint8_t>(refused.output.size(), untouchedOutput));
    EXPECT_EQ(refused.blocksLeft, 0);

    setup.memoryRefused = false;
    const FinalRunResult run = runFinalPath(setup);
    EXPECT_EQ(run.code, resultSuccess);
    // A run with memory takes exactly one block and gives it back.
    EXPECT_EQ(run.blocksTaken, 1);
    EXPECT_EQ(run.blocksLeft, 0);
}

// Each of the two passes leaves out one of the host's buffers, first the input and then the
// output; either way the run reports resultMemoryFull and the output keeps its untouched fill,
// even in the first pass, where the output buffer is there to write.
TEST(FinalRun, WithoutHostBuffersReportsMissingMemory) {
    const TestImage image = makeImage(Pattern::noise, 4, 4, 3, 0, 1);
    std::vector<uint8_t> output(image.bytes.size(), untouchedOutput);
    FilterRecord record{};
    record.imageSize.h = 4;
    record.imageSize.v = 4;
    record.planes = 3;
    record.inData = const_cast<uint8_t*>(image.bytes.data());
    record.inRowBytes = 12;
    record.outData = output.data();
    record.outRowBytes = 12;
    PlugInContext context(&record, productRegistryKey, productBlockId, productBlockTag, ParameterLayout,
                          parameterBlockSize);
    packSettings(context.block, 40, 0);
    FilterJob job(&context);
    for (bool withInput : {false, true}) {
        record.inData = withInput ? const_cast<uint8_t*>(image.bytes.data()) : nullptr;
        record.outData = withInput ? nullptr : output.data();
        EXPECT_EQ(runFilter(job), resultMemoryFull);
        EXPECT_EQ(output, std::vector<uint8_t>(image.bytes.size(), untouchedOutput));
    }

    // A context with no record at all runs to resultSuccess.
    PlugInContext bare(nullptr, productRegistryKey, productBlockId, productBlockTag, ParameterLayout,
                       parameterBlockSize);
    FilterJob bareJob(&bare);
    EXPECT_EQ(runFilter(bareJob), resultSuccess);
}

// What the host's callbacks saw.
struct CallbackLog {
    // Counts every abort check, starting at 1 with the first.
    int abortCalls = 0;
    // the call that answers true; 0: none
    int abortAt = 0;
    // The job's workers as seen at the first abort check, while the run is in progress.
    WorkerPool* threadsInRun = nullptr;
    std::vector<int32_t> progressDone;
    std::vector<int32_t> progressTotal;
};
CallbackLog callbackLog;

// Answers true only on call number abortAt, so with abortAt left at 0 it never cancels, since the
// count is at least 1 when compared.
unsigned char loggingAbort() {
    ++callbackLog.abortCalls;
    if (callbackLog.abortCalls == 1 && jobInRun)
        callbackLog.threadsInRun = jobInRun->engine.workers;
    return callbackLog.abortCalls == callbackLog.abortAt;
}

void loggingProgress(int32_t done, int32_t total) {
    callbackLog.progressDone.push_back(done);
    callbackLog.progressTotal.push_back(total);
}

// Clears the log before each test; run passes both logging callbacks and lends no threads.
class HostCallbacks : public ::testing::Test {
protected:
    void SetUp() override { callbackLog = CallbackLog{}; }

    FinalRunResult run(const TestImage& image) {
        FinalRunSetup setup;
        setup.source = &image;
        setup.abortProc = loggingAbort;
        setup.progressProc = loggingProgress;
        return runFinalPath(setup);
    }
};

// With abortAt 1 the first check cancels and no progress report comes before it, so nothing is
// stored, nothing is reported and no block is left.
TEST_F(HostCallbacks, AnAbortAtTheFirstCheckStopsBeforeAnythingIsStored) {
    const TestImage image = makeImage(Pattern::noise, 6, 40, 3, 0, 2);
    callbackLog.abortAt = 1;
    const FinalRunResult result = run(image);
    EXPECT_EQ(result.code, resultUserCanceled);
    EXPECT_EQ(callbackLog.abortCalls, 1);
    EXPECT_TRUE(callbackLog.progressDone.empty());
    EXPECT_EQ(result.output, std::vector<uint8_t>(result.output.size(), untouchedOutput));
    EXPECT_EQ(result.blocksLeft, 0);
}

// An abort part way through, with the passes interleaved in bands and shared
// among threads: the host saw the checks before it in their order, the run
// stopped there and gave back its memory.
TEST_F(HostCallbacks, AnAbortPartWayStopsThereAndFreesTheRows) {
    // 300 x 200 with four planes on two lent threads, cancelled at the 2nd, 20th and 36th check.
    const TestImage image = makeImage(Pattern::noise, 300, 200, 4, 0, 7);
    WorkerPool threads(2);
    for (int abortAt : {2, 20, 36}) {
        callbackLog = CallbackLog{};
        callbackLog.abortAt = abortAt;
        FinalRunSetup setup;
        setup.source = &image;
        setup.abortProc = loggingAbort;
        setup.progressProc = loggingProgress;
        setup.threads = &threads;
        const FinalRunResult result = runFinalPath(setup);
        EXPECT_EQ(result.code, resultUserCanceled) << abortAt;
        // No check follows the one that cancels.
        EXPECT_EQ(callbackLog.abortCalls, abortAt);
        // rows 31, 63, ..., 191 of each pass, a sixth of them each time
        std::vector<int32_t> expectedDone;
        // One progress report came before each check except the cancelling one, so there are
        // abortAt - 1 entries; for example, abortAt 20 gives three full passes of six rows and
        // then pass 3 at row 31, (3 x 200 + 31) / 6 = 105.
        for (int pass = 0; pass < 6 && int(expectedDone.size()) < abortAt - 1; ++pass)
            for (int row = 31; row < 200 && int(expectedDone.size()) < abortAt - 1; row += 32)
                expectedDone.push_back((pass * 200 + row) / 6);
        EXPECT_EQ(callbackLog.progressDone, expectedDone) << abortAt;
        EXPECT_EQ(result.blocksLeft, 0);
        EXPECT_TRUE(result.guardsIntact);
    }
}

// Checks fall on rows 31, 63 and so on; an image of 31 rows ends at row 30, so it reaches none.
TEST_F(HostCallbacks, AreNotCalledForFewerThanThirtyTwoRows) {
    const TestImage image = makeImage(Pattern::noise, 9, 31, 3, 0, 4);
    EXPECT_EQ(run(image).code, resultSuccess);
    EXPECT_EQ(callbackLog.abortCalls, 0);
    EXPECT_TRUE(callbackLog.progressDone.empty());
}

TEST_F(HostCallbacks, ProgressRunsOnceToTheImageHeightOverAllPasses) {
    const TestImage image = makeImage(Pattern::noise, 5, 64, 3, 0, 4);
    EXPECT_EQ(run(image).code, resultSuccess);
    // rows 31 and 63 of each of the six passes, in that order
    EXPECT_EQ(callbackLog.abortCalls, 12);
    // Each value is (pass x 64 + row) / 6: pass 0 row 31 gives 5, and the last, pass 5 row 63,
    // gives 383 / 6 = 63, so the count stays just short of the total of 64.
    const std::vector<int32_t> expectedDone = {5, 10, 15, 21, 26, 31, 37, 42, 47, 53, 58, 63};
    EXPECT_EQ(callbackLog.progressDone, expectedDone);
    EXPECT_EQ(callbackLog.progressTotal, std::vector<int32_t>(12, 64));
}

// The continue call lends the job its threads for every run; a job without
// any gets threads of its own for the one call, and holds none after it.
TEST_F(HostCallbacks, TheRunSharesItsPassesAmongTheJobsThreadsOrItsOwn) {
    const TestImage image = makeImage(Pattern::noise, 70, 64, 3, 0, 4);
    FinalRunSetup setup;
    setup.source = &image;
    setup.abortProc = loggingAbort;
    WorkerPool lent(3);
    setup.threads = &lent;
    FinalRunResult result = runFinalPath(setup);
    // The lent pool is the one the job used during the run and still holds afterwards.
    EXPECT_EQ(callbackLog.threadsInRun, &lent);
    EXPECT_EQ(result.threadsAfter, &lent);
    EXPECT_EQ(result.output, referenceOutput(setup));

    callbackLog = CallbackLog{};
    setup.threads = nullptr;
    result = runFinalPath(setup);
    // Without a lent pool the run had some pool while it ran, and the job holds none once it
    // returns.
    EXPECT_NE(callbackLog.threadsInRun, nullptr);
    EXPECT_EQ(result.threadsAfter, nullptr);
    EXPECT_EQ(result.output, referenceOutput(setup));
}

TEST(FinalRun, RunsWithoutHostCallbacks) {
    // Null abort and progress callbacks, though 70 rows would reach two checks per pass.
    const TestImage image = makeImage(Pattern::gradient, 8, 70, 3, 0, 9);
    FinalRunSetup setup;
    setup.source = &image;
    const FinalRunResult result = runFinalPath(setup);
    EXPECT_EQ(result.code, resultSuccess);
    EXPECT_EQ(result.output, referenceOutput(setup));
}

}  // namespace
