// The push button driven with the mouse messages a user causes.
#include <windows.h>

#include <gtest/gtest.h>

#include "SkinTestWindow.h"
#include "skin/BitmapButton.h"
#include "skin/Drawing.h"

namespace {

// Only the rect, normal picture, command and status text are set. Every other CreateArgs field,
// pressedId included, keeps its default.
BitmapButton::CreateArgs buttonArgs(const RECT& rect, uint32_t picture, int command, const char* statusText) {
    BitmapButton::CreateArgs args;
    args.rect = rect;
    args.normalId = picture;
    args.commandId = command;
    args.statusText = statusText;
    return args;
}

class BitmapButtonTest : public SkinWindowTest {
protected:
    void SetUp() override {
        SkinWindowTest::SetUp();
        // The window DC is lent to the context only while the button is made. It is then released
        // and the field nulled, so nothing later draws through a released DC.
        context.windowDC = GetDC(window);
        // The 30-by-30 size given here is replaced by the picture's size, as the next test checks.
        apply = new BitmapButton(&context, buttonArgs(rectFromSize(799, 594, 30, 30), 202, 1, "Apply the filter"));
        ReleaseDC(window, context.windowDC);
        context.windowDC = nullptr;
        paintNow();
    }
    // The picture's pixel (u, v) where the button shows it, pressed or not.
    COLORREF picture(int u, int v) const { return GetPixel(apply->normalBitmap->memoryDC, u, v); }

    BitmapButton* apply = nullptr;
};

TEST_F(BitmapButtonTest, TakesItsSizeFromThePicturePlusThePressShift) {
    EXPECT_EQ(apply->rect.left, 799);
    EXPECT_EQ(apply->rect.top, 594);
    // The width comes from the picture plus the press shift: 799 + 37 + 1 = 837, and the same for
    // the bottom, 594 + 37 + 1 = 632.
    EXPECT_EQ(apply->rect.right, 837);
    EXPECT_EQ(apply->rect.bottom, 632);
    EXPECT_EQ(apply->pressOffset, 1);
    EXPECT_EQ(windowPixel(799 + 18, 594 + 18), picture(18, 18));
    // The picture's white corner is transparent, so the window background shows through there.
    EXPECT_EQ(windowPixel(799, 594), backgroundPixel(799, 594)) << "white corner left out";
}

TEST_F(BitmapButtonTest, PressedPictureDefaultsToTheNormalOneShifted) {
    struct Case {
        uint32_t pressedId;
        int pressOffset;
    };
    // 202 is 37 pixels square; the shifted look needs one pixel more
    for (Case c : {Case{0, 1}, Case{202, 1}, Case{235, 0}}) {
        BitmapButton::CreateArgs args = buttonArgs(rectFromSize(10, 10, 0, 0), 202, 0, "");
        args.pressedId = c.pressedId;
        context.windowDC = GetDC(window);
        BitmapButton* button = new BitmapButton(&context, args);
        ReleaseDC(window, context.windowDC);
        context.windowDC = nullptr;
        EXPECT_EQ(button->pressOffset, c.pressOffset) << c.pressedId;
        // The right edge is 10 + 37 + shift: 48 when shifted, 47 when not.
        EXPECT_EQ(button->rect.right, 10 + 37 + c.pressOffset) << c.pressedId;
        ASSERT_NE(button->pressedBitmap, nullptr) << c.pressedId;
        bool samePicture = true;
        for (int v = 0; v < 37 && samePicture; ++v)
            for (int u = 0; u < 37 && samePicture; ++u)
                samePicture = GetPixel(button->pressedBitmap->memoryDC, u, v) == picture(u, v);
        EXPECT_EQ(samePicture, c.pressedId != 235) << c.pressedId;
    }
}

TEST_F(BitmapButtonTest, ClickPostsItsCommandOnRelease) {
    // A press returns 0, so other handlers still see it; the release over the button returns 1 and
    // posts the command.
    EXPECT_EQ(mouse(WM_LBUTTONDOWN, 818, 613), 0) << "a press does not stop the routing";
    EXPECT_EQ(apply->pressState, PressState::pressed);
    // the pressed look is the picture one pixel right and down
    EXPECT_EQ(windowPixel(800 + 18, 595 + 10), picture(18, 10));
    EXPECT_TRUE(commands().empty());
    EXPECT_EQ(mouse(WM_LBUTTONUP, 818, 613), 1);
    EXPECT_EQ(apply->pressState, PressState::releasedAfterClick);
    EXPECT_EQ(commands(), std::vector<WPARAM>{1});
    EXPECT_EQ(windowPixel(799 + 18, 594 + 10), picture(18, 10));
}

TEST_F(BitmapButtonTest, PressThenMoveOutThenReleaseIsCancelled) {
    mouse(WM_LBUTTONDOWN, 818, 613);
    // MK_LBUTTON marks the move as a drag with the button held. Leaving the rect drops the press
    // back to idle.
    mouse(WM_MOUSEMOVE, 700, 613, MK_LBUTTON);
    EXPECT_EQ(apply->pressState, PressState::idle);
    EXPECT_EQ(windowPixel(799 + 18, 594 + 10), picture(18, 10)) << "normal look back after the move";
    // The press was already cancelled, so the release is not consumed and posts nothing.
    EXPECT_EQ(mouse(WM_LBUTTONUP, 700, 613), 0);
    EXPECT_TRUE(commands().empty());
}

TEST_F(BitmapButtonTest, ReleaseWithoutPressDoesNothing) {
    EXPECT_EQ(mouse(WM_LBUTTONUP, 818, 613), 0);
    EXPECT_TRUE(commands().empty());
    // A press at (500, 500) misses the button. The release over it then finds no press of its own.
    mouse(WM_LBUTTONDOWN, 500, 500);
    EXPECT_EQ(mouse(WM_LBUTTONUP, 818, 613), 0) << "the press was elsewhere";
    EXPECT_TRUE(commands().empty());
}

TEST_F(BitmapButtonTest, EdgesAreOutside) {
    struct Case {
        int x, y;
        bool hits;
    };
    // The rect is 799..837 by 594..632, yet only x 800..836 and y 595..631 hit. The first pixel on
    // each side, and the right and bottom bounds, lie outside.
    for (Case c : {Case{799, 613, false}, Case{800, 613, true}, Case{836, 613, true}, Case{837, 613, false},
                   Case{818, 594, false}, Case{818, 595, true}, Case{818, 631, true}, Case{818, 632, false}}) {
        mouse(WM_LBUTTONDOWN, c.x, c.y);
        EXPECT_EQ(apply->pressState == PressState::pressed, c.hits) << c.x << "," << c.y;
        mouse(WM_LBUTTONUP, c.x, c.y);
    }
    // Takes the commands the hit cases posted, so none carry over.
    commands();
}

TEST_F(BitmapButtonTest, StatusTextWhileThePointerIsOver) {
    const RECT& line = context.statusRect;
    mouse(WM_MOUSEMOVE, 818, 613);
    // A background-coloured status line means no text is shown. Here it must show the button's
    // text.
    EXPECT_FALSE(showsBackground(line));
    mouse(WM_MOUSEMOVE, 818, 500);
    EXPECT_TRUE(showsBackground(line));
}

TEST_F(BitmapButtonTest, CommandZeroNeverPosts) {
    context.windowDC = GetDC(window);
    // Picture 213 spans (6, 6) to well past (100, 100), so the press lands inside. Command 0 still
    // consumes the release but posts nothing.
    BitmapButton* picture = new BitmapButton(&context, buttonArgs(rectFromSize(6, 6, 0, 0), 213, 0, ""));
    ReleaseDC(window, context.windowDC);
    context.windowDC = nullptr;
    mouse(WM_LBUTTONDOWN, 100, 100);
    EXPECT_EQ(picture->pressState, PressState::pressed);
    EXPECT_EQ(mouse(WM_LBUTTONUP, 100, 100), 1);
    EXPECT_TRUE(commands().empty());
}

TEST_F(BitmapButtonTest, ButtonWithoutPictureOnlyExplainsItself) {
    // No window DC is lent here; with picture 0, none is needed for the button to be made.
    BitmapButton* meter =
        new BitmapButton(&context, buttonArgs(rectFromSize(5, 625, 30, 15), 0, 0, "Performance Meter"));
    // Both ids are 0, so they are equal and the shift is 1: 5 + 30 + 1 = 36.
    EXPECT_EQ(meter->rect.right, 36) << "no picture: the given size plus the press shift of equal ids";
    mouse(WM_MOUSEMOVE, 20, 632);
    EXPECT_FALSE(showsBackground(context.statusRect));
    mouse(WM_LBUTTONDOWN, 20, 632);
    EXPECT_EQ(mouse(WM_LBUTTONUP, 20, 632), 1);
    EXPECT_TRUE(commands().empty());
}

TEST_F(BitmapButtonTest, HiddenButtonRestoresTheBackground) {
    // Hiding the button repaints the background over its rect at once. It also stops it taking
    // presses.
    apply->setVisible(false);
    EXPECT_TRUE(showsBackground(apply->rect));
    paintNow();
    EXPECT_TRUE(showsBackground(apply->rect)) << "the frame does not paint it";
    mouse(WM_LBUTTONDOWN, 818, 613);
    EXPECT_EQ(apply->pressState, PressState::idle) << "hidden buttons are disabled";
}

TEST_F(BitmapButtonTest, DirectDrawBuildsThePictureOnTheTarget) {
    // With directDraw set, paint draws the picture straight onto the DC it is given. The pixels
    // under the transparent white corner keep the blue fill.
    apply->directDraw = 1;
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 200));
    HDC dc = GetDC(window);
    FillRect(dc, &apply->rect, brush);
    apply->paint(dc);
    ReleaseDC(window, dc);
    DeleteObject(brush);
    EXPECT_EQ(windowPixel(799 + 18, 594 + 18), picture(18, 18));
    EXPECT_EQ(windowPixel(799, 594), RGB(0, 0, 200)) << "drawn over what the window showed";
}

}  // namespace
