// The start selector's plane and rectangle rules and the continue selector's
// checks, allocations and hand-over to the dialog and the final run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "plugin/host/FilterJob.h"
#include "plugin/host/Memory.h"
#include "plugin/host/PlugInContext.h"
#include "plugin/host/Selectors.h"

namespace {

// Every side of all three rectangles starts at 9, so a test can tell a rectangle a selector set
// (the whole image or empty) from one it left alone.
FilterRecord recordFor(int width, int height, int planes, int16_t filterCase) {
    FilterRecord record{};
    // imageSize holds 16-bit values: h carries the width and v the height.
    record.imageSize.h = static_cast<int16_t>(width);
    record.imageSize.v = static_cast<int16_t>(height);
    record.planes = static_cast<int16_t>(planes);
    record.filterCase = filterCase;
    setHostRect(record.inRect, 9, 9, 9, 9);
    record.outRect = record.inRect;
    record.maskRect = record.inRect;
    return record;
}

// Each case gives the plane count the host offers, its filter case and the count start must
// request. Editable transparency adds a plane to three (3 gives 4), protected transparency keeps
// three, and five planes with a floating selection come down to four.
TEST(StartSelector, ChoosesThePlaneCount) {
    struct Case {
        int planes;
        int16_t filterCase;
        int expected;
    };
    const Case cases[] = {
        {3, filterCaseFlatImageNoSelection, 3},
        {3, filterCaseEditableTransparencyNoSelection, 4},
        {3, filterCaseEditableTransparencyWithSelection, 4},
        {3, filterCaseProtectedTransparencyNoSelection, 3},
        {3, filterCaseProtectedTransparencyWithSelection, 3},
        {4, filterCaseFlatImageNoSelection, 4},
        {5, filterCaseFloatingSelection, 4},
    };
    for (const Case& c : cases) {
        FilterRecord record = recordFor(640, 480, c.planes, c.filterCase);
        HostRequest request;
        ASSERT_EQ(startFilter(record, request), resultSuccess);
        EXPECT_EQ(request.width, 640);
        EXPECT_EQ(request.height, 480);
        // Streaming the case's inputs names the failing row, because one loop checks every case.
        EXPECT_EQ(request.planes, c.expected) << "planes " << c.planes << " case " << c.filterCase;
        EXPECT_EQ(record.inLoPlane, 0);
        EXPECT_EQ(record.outLoPlane, 0);
        // The plane range runs from 0 up to one less than the requested count: 4 planes give a
        // high plane of 3, for input and output alike.
        EXPECT_EQ(record.inHiPlane, c.expected - 1);
        EXPECT_EQ(record.outHiPlane, c.expected - 1);
    }
}

// Start asks for the whole 640 by 480 image in and out, with the height 480 before the width 640
// in the brace order. The mask rectangle stays all zero unless a selection is claimed.
TEST(StartSelector, RequestsTheWholeImageAndTheMaskOnlyWithASelection) {
    FilterRecord record = recordFor(640, 480, 3, filterCaseFlatImageNoSelection);
    HostRequest request;
    ASSERT_EQ(startFilter(record, request), resultSuccess);
    const HostRect whole = {0, 0, 480, 640};
    EXPECT_EQ(std::memcmp(&record.inRect, &whole, sizeof whole), 0);
    EXPECT_EQ(std::memcmp(&record.outRect, &whole, sizeof whole), 0);
    const HostRect empty = {0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(&record.maskRect, &empty, sizeof empty), 0);

    FilterRecord masked = recordFor(640, 480, 3, filterCaseFlatImageWithSelection);
    // The filter case and haveMask both claim a selection here, as HostImage does for its masked
    // images.
    masked.haveMask = 1;
    ASSERT_EQ(startFilter(masked, request), resultSuccess);
    EXPECT_EQ(std::memcmp(&masked.maskRect, &whole, sizeof whole), 0);
}

// For 0, 1 or 2 planes, start fails with resultBadMode. The record compares byte for byte with its
// copy taken before the call, and the request keeps a plane count of 0.
TEST(StartSelector, RefusesFewerThanThreePlanesAndSetsNothing) {
    for (int planes : {0, 1, 2}) {
        FilterRecord record = recordFor(640, 480, planes, filterCaseFlatImageNoSelection);
        const FilterRecord before = record;
        HostRequest request;
        EXPECT_EQ(startFilter(record, request), resultBadMode);
        EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0) << "planes " << planes;
        EXPECT_EQ(request.planes, 0) << "planes " << planes;
    }
}

// A host image and buffers for the continue selector.
struct HostImage {
    // startFilter runs before the buffers are attached, so the rectangles and request.planes are
    // known first. Row bytes come from the requested plane count: 64 pixels of 3 planes give 192.
    // Input pixels are 100, output 0 and mask 255.
    HostImage(int width, int height, int planes, bool withMask)
        : record(recordFor(width, height, planes,
                           withMask ? filterCaseFlatImageWithSelection : filterCaseFlatImageNoSelection)),
          input(static_cast<size_t>(width) * height * planes, 100),
          output(input.size(), 0),
          mask(static_cast<size_t>(width) * height, 255) {
        record.haveMask = withMask ? 1 : 0;
        startFilter(record, request);
        record.inData = input.data();
        record.outData = output.data();
        // Input and output share one row length because both buffers have the same size and
        // layout.
        record.inRowBytes = record.outRowBytes = width * request.planes;
        // Mask data and row bytes are set only when a selection is claimed. A mask row holds one
        // byte a pixel.
        if (withMask) {
            record.maskData = mask.data();
            record.maskRowBytes = width;
        }
    }
    // Its data pointers point into the vectors below, so a copy of a HostImage would still point
    // at the original's buffers.
    FilterRecord record;
    HostRequest request;
    std::vector<uint8_t> input, output, mask;
};

// What the dialog and final run stand-ins saw.
struct StepLog {
    int dialogCalls = 0;
    int finalCalls = 0;
    int16_t dialogAnswer = resultSuccess;
    int16_t finalAnswer = resultSuccess;
    int contextPlanes = 0;
    int presetOffset = 0;
    // values of room for the preview's smoothed region
    size_t previewValues = 0;
    // This is true when the job the context carries points back at that same context.
    bool jobIsCurrent = false;
    int imageWidth = 0;
    int imageHeight = 0;
};
StepLog stepLog;

// Takes a snapshot of what the dialog is handed. A missing job or missing preview buffer logs 0 or
// false instead of being followed.
int16_t loggingDialog(PlugInContext& context) {
    ++stepLog.dialogCalls;
    stepLog.contextPlanes = context.planes;
    stepLog.presetOffset = context.defaultPresetOffset;
    const EngineState* engine = context.job ? &context.job->engine : nullptr;
    // The preview's count is logged only when its buffer exists. A job without that buffer logs 0.
    stepLog.previewValues = engine && engine->previewValues ? engine->previewValueCount : 0;
    stepLog.jobIsCurrent = context.job && context.job->context == &context;
    stepLog.imageWidth = context.imageWidth;
    stepLog.imageHeight = context.imageHeight;
    return stepLog.dialogAnswer;
}

int16_t loggingFinalRun(FilterJob&) {
    ++stepLog.finalCalls;
    return stepLog.finalAnswer;
}

// These are declared ahead because loggingSteps below names them before they are defined.
void* countingAllocate(size_t bytes);
void countingRelease(void* memory);

// This holds the dialog, then the final run, then the allocate and release pair used for the
// call's own memory.
const ContinueSteps loggingSteps = {loggingDialog, loggingFinalRun, {countingAllocate, countingRelease}};

// Counts allocations and can refuse the n-th one.
struct AllocationLog {
    int calls = 0;
    int live = 0;
    int failAt = -1;
};
AllocationLog allocationLog;

void* countingAllocate(size_t bytes) {
    // calls is compared before it is incremented, so failAt 0 refuses the very first request.
    // Refused requests still count in calls but never in live.
    if (allocationLog.calls++ == allocationLog.failAt)
        return nullptr;
    ++allocationLog.live;
    return std::malloc(bytes);
}

void countingRelease(void* memory) {
    // A live count of 0 after a call means every allocation that succeeded was handed back.
    --allocationLog.live;
    std::free(memory);
}

class ContinueSelector : public ::testing::Test {
protected:
    // Both logs are globals, so each test starts from zeroed counters and the default answers.
    void SetUp() override {
        stepLog = StepLog{};
        allocationLog = AllocationLog{};
    }
};

// A successful dialog and final run: the dialog saw three planes, a preview room of 64 by 48 by 3,
// which is 9216 values, and a job bound to its context. Afterwards all three rectangles are empty.
TEST_F(ContinueSelector, ApplyRunsTheFinalRunAndEmptiesTheRectangles) {
    HostImage image(64, 48, 3, true);
    EXPECT_EQ(continueFilter(image.record, image.request, loggingSteps), resultSuccess);
    EXPECT_EQ(stepLog.dialogCalls, 1);
    EXPECT_EQ(stepLog.finalCalls, 1);
    EXPECT_EQ(stepLog.contextPlanes, 3);
    EXPECT_EQ(stepLog.presetOffset, 1);
    EXPECT_EQ(stepLog.previewValues, 64u * 48 * 3);
    EXPECT_TRUE(stepLog.jobIsCurrent);
    const HostRect empty = {0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(&image.record.inRect, &empty, sizeof empty), 0);
    EXPECT_EQ(std::memcmp(&image.record.outRect, &empty, sizeof empty), 0);
    EXPECT_EQ(std::memcmp(&image.record.maskRect, &empty, sizeof empty), 0);
    EXPECT_EQ(stepLog.imageWidth, 64);
    EXPECT_EQ(stepLog.imageHeight, 48);
    // everything of the call is gone again: the job and the preview's room
    EXPECT_EQ(allocationLog.calls, 2);
    EXPECT_EQ(allocationLog.live, 0);
}

// A cancel in the dialog returns that answer unchanged, skips the final run and leaves the
// requested rectangles as they were. It also frees what the call allocated.
TEST_F(ContinueSelector, CancelSkipsTheFinalRunAndKeepsTheRectangles) {
    HostImage image(64, 48, 4, false);
    stepLog.dialogAnswer = resultUserCanceled;
    const HostRect requested = image.record.inRect;
    EXPECT_EQ(continueFilter(image.record, image.request, loggingSteps), resultUserCanceled);
    EXPECT_EQ(stepLog.finalCalls, 0);
    EXPECT_EQ(stepLog.contextPlanes, 4);
    EXPECT_EQ(std::memcmp(&image.record.inRect, &requested, sizeof requested), 0);
    EXPECT_EQ(std::memcmp(&image.record.outRect, &requested, sizeof requested), 0);
    EXPECT_EQ(allocationLog.live, 0);
}

// When the final run fails, continue returns the final run's answer and does not empty the
// rectangles.
TEST_F(ContinueSelector, AnAbortedFinalRunKeepsTheRectangles) {
    HostImage image(64, 48, 3, false);
    stepLog.finalAnswer = resultUserCanceled;
    const HostRect requested = image.record.inRect;
    EXPECT_EQ(continueFilter(image.record, image.request, loggingSteps), resultUserCanceled);
    EXPECT_EQ(std::memcmp(&image.record.inRect, &requested, sizeof requested), 0);
}

// Each case spoils one field of an otherwise valid hand-over. A missing buffer gives
// resultMemoryFull, and a wrong size, row length, rectangle or plane gives resultBadParameters. In
// both, the dialog is never shown and nothing is allocated.
TEST_F(ContinueSelector, RefusesAHandOverThatDoesNotFitBeforeAllocating) {
    struct Case {
        const char* name;
        bool withMask;
        void (*spoil)(FilterRecord&);
        int16_t expected;
    };
    const Case cases[] = {
        {"no input", false, [](FilterRecord& r) { r.inData = nullptr; }, resultMemoryFull},
        {"no output", false, [](FilterRecord& r) { r.outData = nullptr; }, resultMemoryFull},
        {"selection without mask", true, [](FilterRecord& r) { r.maskData = nullptr; }, resultMemoryFull},
        {"input rows too short", false, [](FilterRecord& r) { r.inRowBytes = 10; }, resultBadParameters},
        {"output rows too short", false, [](FilterRecord& r) { r.outRowBytes = -1; }, resultBadParameters},
        {"mask rows too short", true, [](FilterRecord& r) { r.maskRowBytes = 3; }, resultBadParameters},
        {"negative size", false, [](FilterRecord& r) { r.imageSize.h = -5; }, resultBadParameters},
        {"size changed since start", false, [](FilterRecord& r) { r.imageSize.v = 49; }, resultBadParameters},
        {"fewer input rows", false, [](FilterRecord& r) { r.inRect.bottom = 20; }, resultBadParameters},
        {"fewer output columns", false, [](FilterRecord& r) { r.outRect.right = 20; }, resultBadParameters},
        {"mask rectangle elsewhere", true, [](FilterRecord& r) { r.maskRect.left = 1; }, resultBadParameters},
        {"other planes", false, [](FilterRecord& r) { r.outLoPlane = 1; }, resultBadParameters},
        // rows this far apart put the last pixel beyond a 32-bit address space
        {"rows beyond the address space", false, [](FilterRecord& r) { r.inRowBytes = 0x7FFFFFFF; },
         sizeof(void*) == 4 ? resultBadParameters : resultSuccess},
    };
    // SetUp runs once per test, so each case resets both logs itself.
    for (const Case& c : cases) {
        stepLog = StepLog{};
        allocationLog = AllocationLog{};
        HostImage image(64, 48, 3, c.withMask);
        c.spoil(image.record);
        // The rectangle is captured after spoiling, so a spoiled inRect must also survive the
        // refusal unchanged.
        const HostRect asked = image.record.inRect;
        EXPECT_EQ(continueFilter(image.record, image.request, loggingSteps), c.expected) << c.name;
        // The address-space case succeeds on 64-bit builds and so calls the dialog and allocates,
        // which the refusal checks below would reject.
        if (c.expected == resultSuccess)
            continue;
        EXPECT_EQ(stepLog.dialogCalls, 0) << c.name;
        EXPECT_EQ(allocationLog.calls, 0) << c.name;
        EXPECT_EQ(std::memcmp(&image.record.inRect, &asked, sizeof asked), 0) << c.name;
    }
}

TEST_F(ContinueSelector, ContinueWithoutStartIsRefused) {
    HostImage image(16, 16, 3, false);
    // A zeroed request looks as though start never ran, and continue refuses it with resultBadMode
    // before the dialog.
    image.request = HostRequest{};
    EXPECT_EQ(continueFilter(image.record, image.request, loggingSteps), resultBadMode);
    EXPECT_EQ(stepLog.dialogCalls, 0);
}

TEST_F(ContinueSelector, ASelectionFlagWithoutMaskIsFineWhenNoSelectionIsClaimed) {
    HostImage image(16, 16, 3, false);
    // Without a claimed selection the mask pointer is not required, so a null one is accepted.
    image.record.maskData = nullptr;
    EXPECT_EQ(continueFilter(image.record, image.request, loggingSteps), resultSuccess);
}

TEST_F(ContinueSelector, EachFailedAllocationIsOutOfMemoryWithoutALeak) {
    // the job, then the preview's room
    for (int failAt = 0; failAt < 2; ++failAt) {
        stepLog = StepLog{};
        allocationLog = AllocationLog{};
        allocationLog.failAt = failAt;
        HostImage image(32, 32, 3, false);
        EXPECT_EQ(continueFilter(image.record, image.request, loggingSteps), resultMemoryFull)
            << "allocation " << failAt;
        EXPECT_EQ(stepLog.dialogCalls, 0);
        EXPECT_EQ(allocationLog.live, 0) << "allocation " << failAt;
    }
}

TEST_F(ContinueSelector, AnImageWithAnEmptySideCompletesWithoutDialogOrBuffers) {
    // The sizes are 0 by 0, 64 by 0 and 0 by 48. Each has no pixels, and continue succeeds with no
    // dialog, no final run and no memory held.
    for (const auto& size : {std::make_pair(0, 0), std::make_pair(64, 0), std::make_pair(0, 48)}) {
        stepLog = StepLog{};
        HostImage image(size.first, size.second, 3, false);
        // Any non-null address gets past the missing-buffer checks, since HostImage's empty
        // vectors may give null data.
        image.record.inData = image.record.outData = &stepLog;
        EXPECT_EQ(continueFilter(image.record, image.request, loggingSteps), resultSuccess);
        EXPECT_EQ(stepLog.dialogCalls, 0);
        EXPECT_EQ(stepLog.finalCalls, 0);
        EXPECT_EQ(allocationLog.live, 0);
        // Even here the input rectangle ends up empty, with bottom and right 0.
        EXPECT_EQ(image.record.inRect.bottom, 0);
        EXPECT_EQ(image.record.inRect.right, 0);
    }
}

TEST(WorkBuffers, SizeIsSixBytesAPixelAndOverflowIsRefused) {
    // At six bytes a pixel, 5000 by 3000 gives 90,000,000 bytes. A negative side gives 0.
    EXPECT_EQ(workBufferBytes(5000, 3000), 90000000u);
    EXPECT_EQ(workBufferBytes(-1, 10), 0u);
    // 32767 squared times six is 6,442,057,734, beyond a 32-bit size_t's 4,294,967,295. So a
    // 32-bit build reports 0 and a 64-bit build the full value.
    if (sizeof(size_t) == 4)
        EXPECT_EQ(workBufferBytes(32767, 32767), 0u);
    else
        EXPECT_EQ(workBufferBytes(32767, 32767), 6442057734ull);
}

}  // namespace
