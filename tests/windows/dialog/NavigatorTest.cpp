// The navigator: the value packing, the frame at both zooms with the origin
// and shift it reports, the drag with its clamps, and thumbnails of very thin
// images.
#include "DialogTest.h"

namespace {

// Mouse and pixel positions below are taken relative to the navigator control's box in the dialog
// layout, so a frame position (x, y) inside the thumbnail lies at (navLeft + x, navTop + y).
constexpr int navLeft = layoutOf(mainControl::navigator).box.x;
constexpr int navTop = layoutOf(mainControl::navigator).box.y;

class NavigatorTest : public DialogTest {
protected:
    // The 1200 x 800 image of the examples: a 200 x 132 thumbnail.
    void openLandscape() {
        openDialog(TestImage{1200, 800, 3, {}, {}});
        nav = session->navigator;
    }
    // originX and originY give the image position where the display starts. extraX and extraY give
    // the display shift the small 200% frame adds beyond the full-size range.
    struct View {
        int originX, originY, extraX, extraY;
    };
    View view(int zoom) {
        // Starting at -1 makes any output that viewOrigin leaves unwritten show up as -1. The call
        // also sizes the frame for the zoom, which is why several tests call view(200) before
        // moving the frame.
        View v = {-1, -1, -1, -1};
        nav->viewOrigin(zoom, v.originX, v.originY, v.extraX, v.extraY);
        return v;
    }
    Navigator* nav = nullptr;
};

TEST_F(NavigatorTest, ValuePacksTheFramePositionInNineBitsEach) {
    openLandscape();
    struct Case {
        int x, y, value;
    };
    // x sits in the low nine bits and y in the next nine: (2, 2) packs to 2 | 2 << 9 = 1026, and
    // (511, 511) packs to 0x3FFFF.
    for (Case c :
         {Case{2, 2, 1026}, Case{0, 0, 0}, Case{511, 0, 511}, Case{0, 511, 511 << 9}, Case{511, 511, 0x3FFFF}}) {
        nav->frameX = c.x;
        nav->frameY = c.y;
        EXPECT_EQ(nav->getValue(), c.value);
        // Resetting to 0 first means the following setValue must write both fields for the checks
        // to pass.
        nav->setValue(0);
        nav->setValue(c.value);
        EXPECT_EQ(nav->frameX, c.x);
        EXPECT_EQ(nav->frameY, c.y);
    }
    // bits above 17 are not part of the position
    nav->setValue((1 << 18) | 1026);
    // 1 << 18 lies just above the 18 position bits, so the decoded frame stays at (2, 2).
    EXPECT_EQ(nav->frameX, 2);
    EXPECT_EQ(nav->frameY, 2);
}

TEST_F(NavigatorTest, FramesAndOriginOfThe1200By800Example) {
    openLandscape();
    // The ratio would give 800 * 200 / 1200 = 133. Thumbnail sides are held to multiples of four,
    // as the thin-image test requires, which gives 132.
    EXPECT_EQ(nav->thumbWidth, 200);
    EXPECT_EQ(nav->thumbHeight, 132);
    // The frame is the 600-pixel display scaled to the thumbnail: 600 * 200 / 1200 = 100 and 600 *
    // 132 / 800 = 99.
    EXPECT_EQ(nav->baseFrameWidth, 100);
    EXPECT_EQ(nav->baseFrameHeight, 99);
    ASSERT_EQ(nav->getValue(), 1026) << "the factory preset puts the frame at (2, 2)";

    const View first = view(100);
    EXPECT_EQ(first.originX, 0) << "the frame's first position shows the first column";
    EXPECT_EQ(first.originY, 0);
    EXPECT_EQ(first.extraX, 0);

    const View enlarged = view(200);
    // At 200% the display covers 300 image pixels: 300 * 200 / 1200 = 50, and 300 * 132 / 800 = 49
    // after truncation.
    EXPECT_EQ(nav->frameWidth, 50);
    EXPECT_EQ(nav->frameHeight, 49);
    EXPECT_EQ(enlarged.originX, 0);
}

TEST_F(NavigatorTest, SmallFrameTravelsBeyondTheFullSizeRangeAsADisplayShift) {
    openLandscape();
    view(200);
    // Frame at (148, 60). x = 200 - 50 - 2 is the 50-wide frame's last position, and y lies past
    // 31, where the 99-high 100% frame would stop.
    nav->setValue((60 << 9) | 148);
    const View beyond = view(200);
    EXPECT_EQ(beyond.originX, 600) << "the travel is limited to the image";
    EXPECT_EQ(beyond.originY, 200);
    EXPECT_EQ(beyond.extraX, 600) << "the frame's last position shifts the display to the image's end";
    // Between the 100% frame's last y, 132 - 99 - 2 = 31, and the small frame's last y, 132 - 49 -
    // 2 = 81, the shift grows linearly up to 600: (60 - 31) * 600 / 50 = 348.
    EXPECT_EQ(beyond.extraY, (60 - 31) * 600 / (81 - 31));
    // back at 100% the frame is pulled inside the thumbnail again
    view(100);
    EXPECT_EQ(nav->frameX, 200 - 100 - 2);
    EXPECT_EQ(nav->frameY, 132 - 99 - 2);
}

// The frame flush with a side of the thumbnail shows that side of the image:
// at 100% through the origin, at 200% through the origin and the display's shift.
TEST_F(NavigatorTest, FrameInACornerShowsThatCornerOfTheImage) {
    struct Size {
        int width, height;
    };
    for (Size s : {Size{1200, 800}, Size{4000, 3000}, Size{640, 420}, Size{800, 1200}, Size{700, 650}}) {
        openDialog(TestImage{s.width, s.height, 3, {}, {}});
        nav = session->navigator;
        // The display shows at most 600 image pixels per side. A 640 x 420 image therefore has 600
        // x 420 visible, and its origins reach 40 and 0.
        const int visibleX = s.width < 600 ? s.width : 600, visibleY = s.height < 600 ? s.height : 600;
        for (int zoom : {100, 200}) {
            view(zoom);
            const int lastX = nav->thumbWidth - nav->frameWidth - 2, lastY = nav->thumbHeight - nav->frameHeight - 2;
            // the furthest shift at 200% puts the last image pixel on the display's last pixel
            const int shiftX = zoom == 200 && 2 * visibleX > 600 ? 2 * visibleX - 600 : 0;
            const int shiftY = zoom == 200 && 2 * visibleY > 600 ? 2 * visibleY - 600 : 0;
            struct Corner {
                int frameX, frameY, originX, originY, extraX, extraY;
            };
            // For 640 x 420 at 200%, the far corner expects shifts of 2 * 600 - 600 = 600 and 2 *
            // 420 - 600 = 240.
            for (Corner c : {Corner{2, 2, 0, 0, 0, 0}, Corner{lastX, 2, s.width - visibleX, 0, shiftX, 0},
                             Corner{2, lastY, 0, s.height - visibleY, 0, shiftY},
                             Corner{lastX, lastY, s.width - visibleX, s.height - visibleY, shiftX, shiftY}}) {
                nav->setValue((c.frameY << 9) | c.frameX);
                const View v = view(zoom);
                SCOPED_TRACE(testing::Message() << s.width << " x " << s.height << " at " << zoom << "%, frame "
                                                << c.frameX << ", " << c.frameY);
                EXPECT_EQ(v.originX, c.originX);
                EXPECT_EQ(v.originY, c.originY);
                EXPECT_EQ(v.extraX, c.extraX);
                EXPECT_EQ(v.extraY, c.extraY);
            }
        }
        // The session is dropped before the next openDialog, so each size starts from a fresh
        // dialog.
        session.reset();
    }
}

TEST_F(NavigatorTest, DragMovesTheFrameWithinTheThumbnail) {
    openLandscape();
    view(200);
    paintNow();
    // The press lands twenty pixels into the 50 x 49 frame at (2, 2), so it falls inside the
    // frame.
    const int pressX = navLeft + 2 + 20, pressY = navTop + 2 + 20;
    EXPECT_EQ(mouse(WM_LBUTTONDOWN, pressX, pressY), 0);
    ASSERT_EQ(nav->dragging, 1);

    struct Step {
        int dx, dy;
        int frameX, frameY;
        bool moves;
    };
    // Each step is relative to the press. +10, +5 moves the frame to (12, 7). Repeating it changes
    // nothing, so the move returns 0 and posts no command. +500 clamps to the last position (148,
    // 81), and -40 clamps to the margin (2, 2).
    for (Step s : {Step{10, 5, 12, 7, true}, Step{10, 5, 12, 7, false}, Step{500, 500, 148, 81, true},
                   Step{-40, -40, 2, 2, true}}) {
        EXPECT_EQ(mouse(WM_MOUSEMOVE, pressX + s.dx, pressY + s.dy, MK_LBUTTON), s.moves ? 1 : 0);
        EXPECT_EQ(nav->frameX, s.frameX);
        EXPECT_EQ(nav->frameY, s.frameY);
        EXPECT_EQ(commands(), s.moves ? std::vector<WPARAM>{2000} : std::vector<WPARAM>{});
    }
    // Shift ends the drag at the next move
    EXPECT_EQ(mouse(WM_MOUSEMOVE, pressX + 30, pressY, MK_LBUTTON | MK_SHIFT), 0);
    // Shift ends the drag without moving the frame, which stays at x = 2.
    EXPECT_EQ(nav->dragging, 0);
    EXPECT_EQ(nav->frameX, 2);
    EXPECT_TRUE(commands().empty());
}

TEST_F(NavigatorTest, PressOutsideTheFrameStartsNoDrag) {
    openLandscape();
    view(200);
    paintNow();
    // The 50-wide frame starting at x = 2 ends before x = 52, so a press at 53 misses it, and the
    // later move leaves the frame where it was.
    EXPECT_EQ(mouse(WM_LBUTTONDOWN, navLeft + 2 + 51, navTop + 10), 0);
    EXPECT_EQ(nav->dragging, 0);
    mouse(WM_MOUSEMOVE, navLeft + 120, navTop + 10, MK_LBUTTON);
    EXPECT_EQ(nav->frameX, 2);
}

TEST_F(NavigatorTest, FrameOutlineAppearsOnceAViewIsComputed) {
    openLandscape();
    nav->setValue((20 << 9) | 40);
    paintNow();
    // This pixel lies two columns left of the frame, within its rows. Before any view has sized
    // the frame it is not black; after view(100) the outline covers it.
    const COLORREF untouched = windowPixel(navLeft + 38, navTop + 40);
    view(100);
    paintNow();
    EXPECT_EQ(windowPixel(navLeft + 38, navTop + 40), RGB(0, 0, 0)) << "outer line of the frame";
    EXPECT_NE(untouched, RGB(0, 0, 0));
}

TEST_F(NavigatorTest, SmallImageIsShownWhole) {
    openDialog(TestImage{300, 200, 3, {}, {}});
    nav = session->navigator;
    const View v = view(100);
    // The 300 x 200 image fits the display whole, so the frame spans the thumbnail less a 2-pixel
    // margin on each side, and the origin stays at 0.
    EXPECT_EQ(nav->baseFrameWidth, 200 - 4);
    EXPECT_EQ(v.originX, 0);
    EXPECT_EQ(v.originY, 0);
}

// An image far wider than tall (or the reverse) still gets a strip that can be
// seen, with a frame inside it, at both zooms and after any drag.
TEST_F(NavigatorTest, VeryThinImagesKeepAUsableThumbnailAndFrame) {
    struct Size {
        int width, height;
    };
    for (Size s : {Size{2, 1000}, Size{1000, 2}, Size{5000, 20}, Size{30000, 30}, Size{1, 1}}) {
        int thumbWidth = 0, thumbHeight = 0;
        // thumbnailSize is checked on its own first. Even a 1-pixel side grows to
        // minimumThumbnailSide, and both sides stay multiples of four.
        thumbnailSize(s.width, s.height, thumbWidth, thumbHeight);
        EXPECT_GE(thumbWidth, minimumThumbnailSide);
        EXPECT_GE(thumbHeight, minimumThumbnailSide);
        EXPECT_EQ(thumbWidth % 4, 0);
        EXPECT_EQ(thumbHeight % 4, 0);

        openDialog(TestImage{s.width, s.height, 3, {}, {}});
        nav = session->navigator;
        // Returning to 100% after 200% checks that the frame, growing again, is pulled back inside
        // the margins.
        for (int zoom : {100, 200, 100}) {
            const View v = view(zoom);
            EXPECT_GT(nav->frameWidth, 0) << s.width << " x " << s.height;
            EXPECT_GT(nav->frameHeight, 0);
            EXPECT_GE(nav->frameX, 2);
            EXPECT_GE(nav->frameY, 2);
            EXPECT_LE(nav->frameX + nav->frameWidth, nav->thumbWidth - 2);
            EXPECT_LE(nav->frameY + nav->frameHeight, nav->thumbHeight - 2);
            EXPECT_GE(v.originX, 0);
            EXPECT_LE(v.originX, s.width > 600 ? s.width - 600 : 0);
            EXPECT_GE(v.extraX, 0);
            EXPECT_GE(v.extraY, 0);
        }
        paintNow();
        mouse(WM_LBUTTONDOWN, navLeft + nav->frameX + 1, navTop + nav->frameY + 1);
        // A drag toward a point far beyond the strip must still leave the frame inside the margin.
        mouse(WM_MOUSEMOVE, navLeft + 400, navTop + 400, MK_LBUTTON);
        EXPECT_LE(nav->frameX + nav->frameWidth, nav->thumbWidth - 2);
        EXPECT_LE(nav->frameY + nav->frameHeight, nav->thumbHeight - 2);
        // the strip shows the thumbnail, not the dialog's background
        EXPECT_FALSE(showsBackground(RECT{navLeft, navTop, navLeft + nav->thumbWidth, navTop + nav->thumbHeight}));
        // Queued notifications are drained so none carry over into the next size's dialog.
        commands();
        session.reset();
    }
}

TEST_F(NavigatorTest, ThumbnailPixelsOutsideTheThumbnailAreIgnored) {
    openDialog(TestImage{1200, 800, 3, {}, {}});
    nav = session->navigator;
    // Row 131, column 199 is the last pixel of the 132 x 200 thumbnail, and the byte checks show
    // its three values stored in reverse order. The three calls that follow fall one step outside
    // a side each.
    nav->setPixel(10, 20, 30, 131, 199);
    nav->setPixel(1, 1, 1, 132, 0);
    nav->setPixel(1, 1, 1, 0, 200);
    nav->setPixel(1, 1, 1, -1, 5);
    const unsigned char* last = nav->pixels + (131 * 200 + 199) * 3;
    EXPECT_EQ(last[0], 30);
    EXPECT_EQ(last[1], 20);
    EXPECT_EQ(last[2], 10);
}

}  // namespace
