// The preview area: its size, the conversion for the screen, the performance
// meter, and what it does when it has no display buffer.
#include <cstring>
#include <string>

#include "DialogTest.h"
#include "plugin/dialog/DialogLinks.h"
#include "plugin/dialog/PreviewRun.h"
#include "plugin/host/RunFilter.h"
#include "plugin/settings/ParameterBlock.h"
#include "skin/Drawing.h"

namespace {

// Fills the fields every area here shares; callers set meter themselves where they need it.
PreviewArea::CreateArgs areaArgs(PlugInContext* plugIn, const RECT& area) {
    PreviewArea::CreateArgs args;
    args.plugIn = plugIn;
    args.area = area;
    args.commandId = commandPreviewArea;
    return args;
}

// An area on a frame of its own, with a context of the given plane count.
struct LoneArea {
    LoneArea(const RECT& rect, int planes)
        : context(nullptr, productRegistryKey, productBlockId, productBlockTag, ParameterLayout, parameterBlockSize) {
        context.planes = planes;
        frame = new SkinFrame(&frameContext, GetModuleHandleA(nullptr));
        PreviewArea::CreateArgs args = areaArgs(&context, rect);
        args.meter = boxRect(layoutOf(mainControl::meterZone).box);
        area = new PreviewArea(&frameContext, args);
    }
    ~LoneArea() { delete frame; }
    PlugInContext context;
    FrameContext frameContext;
    SkinFrame* frame = nullptr;
    PreviewArea* area = nullptr;
};

// The backdrop colour, given as bytes in the converted display buffer's order.
const uint8_t backdropBGR[3] = {203, 217, 227};

TEST(PreviewAreaShape, SidesAreCutToMultiplesOfFour) {
    LoneArea standard(RECT{5, 21, 605, 621}, 3);
    // A 600 x 600 rectangle keeps its size, the area reports no failure, and it stays disabled for
    // the mouse.
    EXPECT_EQ(standard.area->width, 600);
    EXPECT_EQ(standard.area->height, 600);
    EXPECT_EQ(standard.area->failed, 0);
    EXPECT_EQ(standard.area->enabled, 0) << "takes no mouse input";

    // 603 x 601 is cut to 600 x 600, the multiples of four below. Right and bottom move in to
    // match, since the origin is 0.
    LoneArea odd(RECT{0, 0, 603, 601}, 3);
    EXPECT_EQ(odd.area->width, 600);
    EXPECT_EQ(odd.area->height, 600);
    EXPECT_EQ(odd.area->right, 600);
    EXPECT_EQ(odd.area->bottom, 600);
}

TEST(PreviewAreaConversion, ThreePlanesSwapRedAndBlueAndBackdropBeyondTheImage) {
    LoneArea lone(RECT{5, 21, 605, 621}, 3);
    PreviewArea& area = *lone.area;
    for (int i = 0; i < 600 * 600 * 3; ++i)
        area.displayPixels[i] = static_cast<uint8_t>(i % 251);
    // The image is only 2 x 3. Pixel (row 1, column 2) lies inside and has its first and third
    // bytes swapped. Pixels 3 (row 0, past the columns), 599, 1200 (row 2) and the last one get
    // the backdrop.
    area.rows = 2;
    area.columns = 3;
    area.convertForScreen();
    const uint8_t* p = area.displayPixels;
    const int pixel12 = (1 * 600 + 2) * 3;  // row 1, column 2
    EXPECT_EQ(p[pixel12], (pixel12 + 2) % 251);
    EXPECT_EQ(p[pixel12 + 1], (pixel12 + 1) % 251);
    EXPECT_EQ(p[pixel12 + 2], pixel12 % 251);
    for (int index : {3, 599, 2 * 600, 599 * 600 + 599})
        EXPECT_EQ(std::memcmp(p + index * 3, backdropBGR, 3), 0) << "pixel " << index;
}

TEST(PreviewAreaConversion, FourPlanesShowTransparencyOverACheckerboard) {
    LoneArea lone(RECT{5, 21, 605, 621}, 4);
    PreviewArea& area = *lone.area;
    // Four-plane input is read at four bytes per pixel and rewritten in place at three, hence the
    // strides 4 and 3 in the checks. The squares are 4 pixels wide: x 0..3 dark (192) and 4..7
    // light (255), flipping every 4 rows.
    area.rows = 600;
    area.columns = 8;
    struct Case {
        int x, y;
        uint8_t rgba[4];
        uint8_t bgr[3];
    };
    const Case cases[] = {
        {0, 0, {10, 20, 30, 0}, {192, 192, 192}},  // transparent, dark square
        {4, 0, {10, 20, 30, 0}, {255, 255, 255}},  // transparent, light square
        {4, 4, {10, 20, 30, 0}, {192, 192, 192}},  // squares alternate both ways
        {1, 5, {10, 20, 30, 255}, {30, 20, 10}},   // opaque: the colour itself
        {7, 3, {100, 0, 200, 128}, {(127 * 255 + 128 * 200) / 255, (127 * 255) / 255, (127 * 255 + 128 * 100) / 255}},
    };
    for (const Case& c : cases)
        std::memcpy(area.displayPixels + (c.y * 600 + c.x) * 4, c.rgba, 4);
    area.convertForScreen();
    for (const Case& c : cases)
        EXPECT_EQ(std::memcmp(area.displayPixels + (c.y * 600 + c.x) * 3, c.bgr, 3), 0) << c.x << ", " << c.y;
    // Pixel 8 of row 0 lies past the 8 columns, so it gets the backdrop.
    EXPECT_EQ(std::memcmp(area.displayPixels + 8 * 3, backdropBGR, 3), 0);
}

class PreviewAreaTest : public DialogTest {
protected:
    // A static value read by a plain function, because the area's clock is assigned a function
    // pointer, which carries no state.
    static DWORD fakeNow;
    static DWORD WINAPI fakeClock() { return fakeNow; }
};
DWORD PreviewAreaTest::fakeNow = 0;

TEST_F(PreviewAreaTest, MeterPrintsMillisecondsModulo16384) {
    openDialog(noisyImage(40, 30, 3));
    paintNow();
    PreviewArea* area = session->previewArea;
    area->clock = fakeClock;
    struct Case {
        DWORD elapsed;
        const char* text;
    };
    // Elapsed milliseconds are shown modulo 16384 as four digits and a space: 16400 - 16384 = 16
    // prints as 0016.
    for (Case c : {Case{250, "0250 "}, Case{16400, "0016 "}, Case{7, "0007 "}}) {
        area->startTick = 1000;
        fakeNow = 1000 + c.elapsed;
        area->refresh();
        EXPECT_EQ(std::string(area->meterText), c.text);
        // Refresh sets startTick back to 0 once the time is printed.
        EXPECT_EQ(area->startTick, 0u);
        // a white box with a black outline holds the text
        EXPECT_EQ(windowPixel(5, 625), RGB(0, 0, 0));
        EXPECT_EQ(windowPixel(6, 638), RGB(255, 255, 255));
    }
}

// The dialog's link, counting the preview runs it is asked for.
struct CountingLink : FrameDialogLink {
    using FrameDialogLink::FrameDialogLink;
    // Counts each run, then hands it on unchanged to the dialog's own link.
    int16_t runPreview(FilterJob& job) override {
        ++runs;
        return FrameDialogLink::runPreview(job);
    }
    int runs = 0;
};

TEST_F(PreviewAreaTest, FirstPaintRunsOncePendingRecomputeRunsAgain) {
    openDialog(noisyImage(40, 30, 3));
    CountingLink counting(session->frame, session->controls);
    session->context->dialog = &counting;
    // With a recompute pending, the first paint runs twice, once to start and once for the pending
    // request, which it then clears.
    session->previewArea->recomputePending = 1;
    paintNow();
    EXPECT_EQ(counting.runs, 2);
    EXPECT_EQ(session->previewArea->started, 1);
    EXPECT_EQ(session->previewArea->recomputePending, 0);
    // uncovering the window repaints without a run
    paintNow();
    EXPECT_EQ(counting.runs, 2);
    // Points the context back at the session's link before the local counting link goes out of
    // scope.
    session->context->dialog = &session->link;
}

TEST_F(PreviewAreaTest, AreaTooSmallForTheDisplayIsNeverHandedARun) {
    openDialog(noisyImage(40, 30, 3));
    // a second area, smaller than the engine's display, takes the dialog's place
    session->frameContext.windowDC = GetDC(session->dialog);
    auto* small = new PreviewArea(&session->frameContext, areaArgs(session->context, RECT{5, 21, 305, 321}));
    ReleaseDC(session->dialog, session->frameContext.windowDC);
    session->frameContext.windowDC = nullptr;
    PreviewArea* standard = session->previewArea;
    session->previewArea = small;
    // Filling the display and the host output with known bytes shows that the refused run wrote to
    // neither.
    std::memset(small->displayPixels, 0x5A, 300 * 300 * 3);
    std::memset(session->output.data(), 0x3C, session->output.size());

    // The 300 x 300 area is smaller than the 600-pixel display, so the run returns
    // resultMemoryFull and records no history.
    EXPECT_EQ(runFilter(*session->job), resultMemoryFull);
    for (int i = 0; i < 300 * 300 * 3; ++i)
        ASSERT_EQ(small->displayPixels[i], 0x5A) << "byte " << i;
    for (size_t i = 0; i < session->output.size(); ++i)
        ASSERT_EQ(session->output[i], 0x3C) << "the host's output, byte " << i;
    EXPECT_EQ(session->job->historyNewest, 0) << "nothing recorded";
    // Puts the dialog's own area back into the session.
    session->previewArea = standard;
}

TEST_F(PreviewAreaTest, AreaWithoutContextDrawsNothing) {
    openDialog(noisyImage(40, 30, 3));
    paintNow();
    session->frameContext.windowDC = GetDC(session->dialog);
    auto* orphan = new PreviewArea(&session->frameContext, areaArgs(nullptr, RECT{620, 450, 720, 550}));
    ReleaseDC(session->dialog, session->frameContext.windowDC);
    session->frameContext.windowDC = nullptr;
    // Without a context the area marks itself failed, and a refresh leaves its rectangle showing
    // the dialog background.
    EXPECT_EQ(orphan->failed, 1);
    orphan->refresh();
    EXPECT_TRUE(showsBackground(RECT{620, 450, 720, 550}));
}

}  // namespace
