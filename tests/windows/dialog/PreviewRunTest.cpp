// The preview run: its pixels against the engine's own output, the skipped
// run, restarts on mouse input, the history it records, and the region it
// places for images small and large.
#include <cstring>

#include "DialogTest.h"
#include "ReferenceRun.h"
#include "plugin/dialog/DialogLinks.h"
#include "plugin/dialog/PreviewCache.h"
#include "plugin/dialog/PreviewRun.h"
#include "plugin/host/JobRun.h"
#include "plugin/host/RunFilter.h"

namespace {

constexpr int grooveLeft = layoutOf(mainControl::radiusSlider).box.x;
constexpr int grooveY = layoutOf(mainControl::radiusSlider).box.y;
constexpr int display = 600;

class PreviewRunTest : public DialogTest {
protected:
    // The test dialog over image, at a small radius so that runs are quick.
    void openAt(const TestImage& image, int radius) {
        openDialog(image);
        session->radiusSlider->setValue(radius);
    }
    // The engine's output for the region the last run placed, with the settings in force.
    std::vector<uint8_t> expected() {
        return referenceRun(session->image, session->job->engine.region.originX, session->job->engine.region.originY,
                            session->job->engine.region.width, session->job->engine.region.height,
                            session->context->block);
    }
    // Whether the display buffer, still as the engine wrote it, holds ref at zoom.
    bool rawDisplayHolds(const std::vector<uint8_t>& ref, int zoom) {
        const PreviewArea& area = *session->previewArea;
        const int planes = area.planes, width = session->job->engine.region.width;
        for (int y = 0; y < area.rows; ++y)
            for (int x = 0; x < area.columns; ++x) {
                const uint8_t* shown = area.displayPixels + (static_cast<size_t>(y) * display + x) * planes;
                const uint8_t* made = &ref[(static_cast<size_t>(y * 100 / zoom) * width + x * 100 / zoom) * planes];
                if (std::memcmp(shown, made, static_cast<size_t>(planes)) != 0) {
                    ADD_FAILURE() << "display pixel " << x << ", " << y;
                    return false;
                }
            }
        return true;
    }
    // Whether the converted display (blue, green, red) holds ref at 100%.
    bool screenBufferHolds(const std::vector<uint8_t>& ref) {
        const PreviewArea& area = *session->previewArea;
        for (int y = 0; y < area.rows; ++y)
            for (int x = 0; x < area.columns; ++x) {
                const uint8_t* shown = area.displayPixels + (static_cast<size_t>(y) * display + x) * 3;
                const uint8_t* made = &ref[(static_cast<size_t>(y) * area.columns + x) * 3];
                if (shown[0] != made[2] || shown[1] != made[1] || shown[2] != made[0]) {
                    ADD_FAILURE() << "screen pixel " << x << ", " << y;
                    return false;
                }
            }
        return true;
    }
    // Starts a drag of the radius knob from its value to value `to`.
    void dragRadiusTo(int to) {
        mouse(WM_LBUTTONDOWN, grooveLeft + session->radiusSlider->value, grooveY);
        mouse(WM_MOUSEMOVE, grooveLeft + to, grooveY, MK_LBUTTON);
        ASSERT_EQ(session->radiusSlider->value, to);
    }
};

TEST_F(PreviewRunTest, FirstPaintShowsTheEngineOutputAndRecordsTheOpeningSetting) {
    openAt(noisyImage(96, 64, 3), 10);
    paintNow();
    EXPECT_EQ(session->previewArea->started, 1);
    EXPECT_EQ(session->job->historyNewest, 1);
    EXPECT_EQ(session->job->parameterValues[0], 10);
    const std::vector<uint8_t> ref = expected();
    EXPECT_TRUE(screenBufferHolds(ref));
    for (int p : {10 * 96 + 10, 30 * 96 + 50, 60 * 96 + 90}) {
        const uint8_t* made = &ref[static_cast<size_t>(p) * 3];
        EXPECT_EQ(windowPixel(5 + p % 96, 21 + p / 96), RGB(made[0], made[1], made[2])) << "pixel " << p;
    }
    EXPECT_EQ(windowPixel(5 + 300, 21 + 200), RGB(227, 217, 203)) << "backdrop beyond the image";
}

TEST_F(PreviewRunTest, UnchangedSettingsDrawNothingAndRecordNothing) {
    openAt(noisyImage(96, 64, 3), 10);
    paintNow();
    PreviewArea& area = *session->previewArea;
    std::memset(area.displayPixels, 0x33, 16);
    area.startTick = 0;
    EXPECT_EQ(runFilter(*session->job), resultSuccess);
    EXPECT_EQ(area.displayPixels[0], 0x33);
    EXPECT_EQ(area.displayPixels[15], 0x33);
    EXPECT_EQ(area.startTick, 0u) << "no run started";
    EXPECT_EQ(session->job->historyNewest, 1);
}

TEST_F(PreviewRunTest, PixelsEqualTheEngineForEveryPlacementAndZoom) {
    struct Case {
        int width, height, planes;
        bool mask;
        int zoom;
        int frameX, frameY;
    };
    for (Case c : {Case{640, 620, 3, false, 100, 300, 300}, Case{120, 90, 4, true, 200, 2, 2},
                   Case{130, 70, 3, false, 100, 2, 2}}) {
        TestImage image = noisyImage(c.width, c.height, c.planes);
        if (c.mask)
            for (int i = 0; i < c.width * c.height; ++i)
                image.mask.push_back(static_cast<uint8_t>((i * 7) % 256));
        openAt(image, 10);
        session->zoom200Check->setValue(c.zoom == 200 ? 2 : 0);
        session->zoom100Check->setValue(c.zoom == 200 ? 0 : 2);
        session->navigator->setValue((c.frameY << 9) | c.frameX);
        ASSERT_EQ(runFilter(*session->job), resultSuccess);
        EXPECT_EQ(session->job->engine.region.zoom, c.zoom);
        EXPECT_EQ(session->previewArea->columns, std::min(c.width * c.zoom / 100, display));
        if (c.width > display) {
            EXPECT_GT(session->job->engine.region.originX, 0) << "the frame was moved";
            EXPECT_GT(session->job->engine.region.originY, 0);
        }
        EXPECT_TRUE(rawDisplayHolds(expected(), c.zoom)) << c.width << " x " << c.height;
        commands();
        session.reset();
    }
}

TEST_F(PreviewRunTest, PreviewSwitchedOffShowsTheSourceForOneRun) {
    openAt(noisyImage(96, 64, 3), 10);
    session->previewCheck->setValue(0);
    session->job->engine.previewResetPending = 0;  // as the dialog does for a switch-off
    runFilter(*session->job);
    const PreviewArea& area = *session->previewArea;
    for (int y = 0; y < 64; ++y)
        ASSERT_EQ(std::memcmp(area.displayPixels + y * display * 3, &session->image.pixels[y * 96 * 3], 96 * 3), 0);

    session->job->engine.previewResetPending = 1;
    runFilter(*session->job);
    EXPECT_EQ(session->previewCheck->value, 2) << "checked again before the next run";
    EXPECT_TRUE(rawDisplayHolds(expected(), 100));
}

TEST_F(PreviewRunTest, MouseInputDuringARunRestartsItWithTheNewValue) {
    openAt(noisyImage(96, 64, 3), 10);
    paintNow();
    dragRadiusTo(15);
    postMouse(WM_MOUSEMOVE, grooveLeft + 25, grooveY, MK_LBUTTON);
    EXPECT_EQ(runFilter(*session->job), resultSuccess);
    EXPECT_EQ(session->radiusSlider->value, 25);
    EXPECT_EQ(session->job->parameterValues[0], 25);
    EXPECT_EQ(session->job->historyNewest, 2) << "the abandoned try records nothing";
    EXPECT_TRUE(screenBufferHolds(expected()));
}

// A try abandoned in its store pass has written part of the display; when the
// user has moved back to the setting on show, that setting is drawn again.
TEST_F(PreviewRunTest, MovingAwayAndBackRedrawsTheShownSettingWithoutRecordingIt) {
    openAt(noisyImage(96, 64, 3), 10);
    paintNow();
    const std::vector<uint8_t> shown = expected();
    dragRadiusTo(15);
    // the region is one band: at radius 15 (a reach of 2 rows) the smoothing
    // looks at the queue after five steps and then four, the store after
    // every 16 rows: the 10th look is the store's first
    for (int i = 0; i < 9; ++i)
        postMouse(WM_MOUSEMOVE, grooveLeft + 15, grooveY, MK_LBUTTON);
    postMouse(WM_MOUSEMOVE, grooveLeft + 10, grooveY, MK_LBUTTON);
    EXPECT_EQ(runFilter(*session->job), resultSuccess);
    EXPECT_EQ(session->radiusSlider->value, 10);
    EXPECT_EQ(session->job->historyNewest, 1);
    EXPECT_TRUE(screenBufferHolds(shown));
}

// The dialog's cache holds the smoothed region: a run that shows the same
// settings and region again only stores it; a new radius, region or zoom
// smooths again.
TEST_F(PreviewRunTest, SmoothsOnlyWhenTheSettingsOrRegionChange) {
    openAt(noisyImage(640, 620, 3), 10);
    const PreviewCache& cache = session->link.previewCache;
    const auto run = [&] { ASSERT_EQ(runFilter(*session->job), resultSuccess); };
    run();
    EXPECT_EQ(cache.smoothings(), 1);
    const std::vector<uint8_t> first = expected();

    // switched off and on again: the second run shows the kept result
    session->previewCheck->setValue(0);
    session->job->engine.previewResetPending = 0;
    run();
    session->job->engine.previewResetPending = 1;
    std::memset(session->previewArea->displayPixels, 0, static_cast<size_t>(display) * display * 3);
    run();
    EXPECT_EQ(cache.smoothings(), 1) << "the repaints smoothed again";
    EXPECT_TRUE(rawDisplayHolds(first, 100));

    struct Change {
        const char* what;
        void (*make)(PreviewSession&);
    };
    const Change changes[] = {
        {"radius", [](PreviewSession& s) { s.radiusSlider->setValue(12); }},
        {"zoom 200",
         [](PreviewSession& s) {
             s.zoom200Check->setValue(2);
             s.zoom100Check->setValue(0);
         }},
        {"zoom 100",
         [](PreviewSession& s) {
             s.zoom200Check->setValue(0);
             s.zoom100Check->setValue(2);
         }},
        {"navigator", [](PreviewSession& s) { s.navigator->setValue((100 << 9) | 100); }},
    };
    int32_t smoothings = cache.smoothings();
    for (const Change& change : changes) {
        change.make(*session);
        run();
        EXPECT_EQ(cache.smoothings(), ++smoothings) << change.what;
        // at 200% this region is wider than the display, whose edges hold the
        // last of many pixels: the pixels at 200% are held to the engine above
        if (session->job->engine.region.zoom == 100) {
            EXPECT_TRUE(rawDisplayHolds(expected(), 100)) << change.what;
        }
    }
}

// A control after the preview area, as a later dialog might add one: it
// remembers the DC the frame painted it with.
class DcProbe : public Control {
public:
    explicit DcProbe(FrameContext* frame) : Control(frame, nullptr) {}
    int handleMouse(HWND, UINT, WPARAM, POINT) override { return 0; }
    void paint(HDC dc) override {
        painted = dc;
        ++paints;
    }
    HDC painted = nullptr;
    int paints = 0;
};

// The mouse routing inside a run takes a DC of its own: the paint that runs
// the preview still has its DC for the controls after the area.
TEST_F(PreviewRunTest, RunInsideAPaintGivesThePaintItsDeviceContextBack) {
    openAt(noisyImage(96, 64, 3), 10);
    auto* probe = new DcProbe(&session->frameContext);
    paintNow();
    dragRadiusTo(15);
    postMouse(WM_MOUSEMOVE, grooveLeft + 25, grooveY, MK_LBUTTON);
    session->previewArea->recomputePending = 1;
    probe->paints = 0;
    paintNow();
    EXPECT_EQ(session->job->parameterValues[0], 25) << "the run was restarted inside the paint";
    EXPECT_EQ(probe->paints, 1);
    EXPECT_NE(probe->painted, nullptr);
    EXPECT_EQ(session->frameContext.windowDC, nullptr) << "released at the end of the paint";
}

TEST_F(PreviewRunTest, UndoShowsTheEarlierSettingAndItsRunAddsNoSnapshot) {
    openAt(noisyImage(96, 64, 3), 10);
    EXPECT_FALSE(session->link.restoreSettings(*session->job, false)) << "nothing recorded yet";
    EXPECT_EQ(session->previewArea->recomputePending, 0);
    paintNow();
    session->radiusSlider->setValue(20);
    runFilter(*session->job);
    ASSERT_EQ(session->job->historyNewest, 2);

    EXPECT_TRUE(session->link.restoreSettings(*session->job, false));
    EXPECT_EQ(session->radiusSlider->value, 10);
    EXPECT_EQ(session->previewArea->recomputePending, 1);
    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, session->dialog, WM_PAINT, WM_PAINT, PM_REMOVE));
    DispatchMessageA(&message);
    EXPECT_EQ(session->previewArea->recomputePending, 0);
    EXPECT_EQ(session->job->historyNewest, 2);
    EXPECT_EQ(session->job->historyPosition, 1);
    EXPECT_TRUE(screenBufferHolds(expected()));

    // redo shows the second setting again, still without a snapshot
    EXPECT_TRUE(session->link.restoreSettings(*session->job, true));
    EXPECT_EQ(session->radiusSlider->value, 20);
    ASSERT_TRUE(PeekMessageA(&message, session->dialog, WM_PAINT, WM_PAINT, PM_REMOVE));
    DispatchMessageA(&message);
    EXPECT_EQ(session->job->historyNewest, 2);
    // a real change becomes the newest snapshot
    session->radiusSlider->setValue(30);
    runFilter(*session->job);
    EXPECT_EQ(session->job->historyPosition, 3);
    EXPECT_EQ(session->job->historyNewest, 3);
}

TEST_F(PreviewRunTest, RegionForSmallAndLargeImages) {
    struct Case {
        int width, height, zoom;
        int regionWidth, regionHeight, columns, rows, originX, originY;
    };
    for (Case c : {Case{400, 300, 100, 400, 300, 400, 300, 0, 0}, Case{400, 300, 200, 400, 300, 600, 600, 0, 0},
                   Case{5000, 3000, 100, 600, 600, 600, 600, 0, 0}, Case{5000, 3000, 200, 600, 600, 600, 600, 0, 0}}) {
        // only the size: the region is placed, nothing is run; the frame at
        // its first position shows the image's first column and row
        openDialog(TestImage{c.width, c.height, 3, {}, {}});
        session->navigator->setValue(1026);
        session->job->engine.region.zoom = c.zoom;
        session->link.placeRegion(*session->job);
        EXPECT_EQ(session->job->engine.region.width, c.regionWidth) << c.width << " at " << c.zoom;
        EXPECT_EQ(session->job->engine.region.height, c.regionHeight);
        EXPECT_EQ(session->previewArea->columns, c.columns);
        EXPECT_EQ(session->previewArea->rows, c.rows);
        EXPECT_EQ(session->job->engine.region.originX, c.originX);
        EXPECT_EQ(session->job->engine.region.originY, c.originY);
        session.reset();
    }
}

}  // namespace
