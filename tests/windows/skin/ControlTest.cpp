// What every control shares: hit tests, label offsets, the status line, and
// showing and hiding.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "SkinTestWindow.h"
#include "skin/Drawing.h"

namespace {

// The four arguments act as left, top, right and bottom, with right and bottom inclusive. On each
// axis 10 and 20 are inside while 9 and 21 are not, so a width reading, which would reach 30, is
// ruled out.
TEST(HitRect, EdgesAreInside) {
    struct Case {
        int x, y;
        bool inside;
    };
    for (Case c : {Case{10, 10, true}, Case{20, 20, true}, Case{15, 15, true}, Case{21, 15, false}, Case{9, 15, false},
                   Case{15, 21, false}, Case{15, 9, false}})
        EXPECT_EQ(Control::hitRect(10, 10, 20, 20, pointFrom(MAKELPARAM(c.x, c.y))), c.inside) << c.x << "," << c.y;
}

// Mouse messages pack each coordinate into 16 bits, signed.
TEST(PointFrom, ReadsBothCoordinatesSigned) {
    struct Case {
        int x, y;
    };
    // MAKELPARAM keeps only the low 16 bits of each value, so -1 travels as 0xFFFF, and -32768 and
    // 32767 are the ends of the range; pointFrom has to sign-extend each word to get them back.
    for (Case c : {Case{0, 0}, Case{904, 642}, Case{-1, 5}, Case{5, -1}, Case{-32768, 32767}}) {
        const POINT point = pointFrom(MAKELPARAM(c.x, c.y));
        EXPECT_EQ(point.x, c.x);
        EXPECT_EQ(point.y, c.y);
    }
}

// pointFrom yields -1 here, and the rectangle spans from -10, yet the point is rejected: any
// negative coordinate is outside. The (0, 0) case shows that only values below zero are cut off.
TEST(HitRect, PointsLeftOfOrAboveTheClientAreaAreNeverInside) {
    // even for a rectangle that reaches there
    EXPECT_FALSE(Control::hitRect(-10, -10, 20, 20, pointFrom(MAKELPARAM(-1, 5))));
    EXPECT_FALSE(Control::hitRect(-10, -10, 20, 20, pointFrom(MAKELPARAM(5, -1))));
    EXPECT_TRUE(Control::hitRect(-10, -10, 20, 20, pointFrom(MAKELPARAM(0, 0))));
}

// Half of 5 is 2 and half of 4 is 2, so the box reaches 2 either side of the centre on both axes,
// edges included.
TEST(HitCentred, HalvesTruncate) {
    // a 5 x 4 box on (50, 30): x 48 to 52, y 28 to 32
    EXPECT_TRUE(Control::hitCentred(50, 30, 5, 4, pointFrom(MAKELPARAM(48, 28))));
    EXPECT_TRUE(Control::hitCentred(50, 30, 5, 4, pointFrom(MAKELPARAM(52, 32))));
    EXPECT_FALSE(Control::hitCentred(50, 30, 5, 4, pointFrom(MAKELPARAM(47, 30))));
    EXPECT_FALSE(Control::hitCentred(50, 30, 5, 4, pointFrom(MAKELPARAM(53, 30))));
    EXPECT_FALSE(Control::hitCentred(50, 30, 5, 4, pointFrom(MAKELPARAM(50, 33))));
}

// The expectations fit each 16-bit half holding its offset plus 0x8000, with X in the high word
// and Y in the low word: 0x8015 - 0x8000 = 21, 0x7FF6 - 0x8000 = -10 and 0x7FFD - 0x8000 = -3.
// labelOffset packs the pair back the same way.
TEST(LabelOffset, DecodesSignedOffsets) {
    EXPECT_EQ(labelOffsetX(0x80158000), 21);
    EXPECT_EQ(labelOffsetY(0x80158000), 0);
    EXPECT_EQ(labelOffsetX(0x80468014), 70);
    EXPECT_EQ(labelOffsetY(0x80468014), 20);
    EXPECT_EQ(labelOffsetX(0x7FF67FFD), -10);
    EXPECT_EQ(labelOffsetY(0x7FF67FFD), -3);
    EXPECT_EQ(labelOffset(-10, -3), 0x7FF67FFDu);
}

// A filled square that erases itself when hidden, as controls do.
class Swatch : public Control {
public:
    Swatch(FrameContext* frame, const RECT& area, const char* text) : Control(frame, text), area(area) {}
    int handleMouse(HWND, UINT, WPARAM, POINT) override { return 0; }
    // Counts every call so a test can tell whether a hide or a show painted again. A hidden swatch
    // tiles the frame background over its area, which is what the erase checks look for.
    void paint(HDC dc) override {
        ++paints;
        if (!visible) {
            tileBitmap(frame->background, dc, area);
            return;
        }
        HBRUSH brush = CreateSolidBrush(RGB(0, 90, 0));
        FillRect(dc, &area, brush);
        DeleteObject(brush);
    }
    RECT area;
    int paints = 0;
};

class ControlStatusTest : public SkinWindowTest {
protected:
    const RECT& line() const { return context.statusRect; }
    // Shows the status as the frame's routing would, with the window DC in place.
    void status(Control& control, StatusText shown) {
        context.windowDC = GetDC(window);
        prepareSkinDC(context, context.windowDC);
        control.showStatus(shown);
        ReleaseDC(window, context.windowDC);
        context.windowDC = nullptr;
    }
    // Paints a marker over the status line in the window and the back buffer.
    void markStatusLine() {
        HBRUSH brush = CreateSolidBrush(RGB(0, 0, 200));
        HDC dc = GetDC(window);
        FillRect(dc, &line(), brush);
        FillRect(context.backBufferDC, &line(), brush);
        ReleaseDC(window, dc);
        DeleteObject(brush);
    }
};

// The second primary call finds the same text already shown and leaves the line alone, as the
// surviving marker pixel shows; the none call then erases the line back to the background.
TEST_F(ControlStatusTest, PrimaryTextShownOnceAndClearedOnLeave) {
    Swatch swatch(&context, RECT{10, 10, 20, 20}, "Apply the filter@secondary");
    status(swatch, StatusText::primary);
    EXPECT_FALSE(showsBackground(line())) << "text drawn";
    EXPECT_EQ(swatch.statusMode, StatusText::primary);

    markStatusLine();
    status(swatch, StatusText::primary);
    EXPECT_EQ(windowPixel(line().left + 1, line().top + 1), RGB(0, 0, 200)) << "the same text is not drawn again";

    status(swatch, StatusText::none);
    EXPECT_TRUE(showsBackground(line()));
    EXPECT_EQ(swatch.statusMode, StatusText::none);
    context.controlCount = 0;  // the swatch lives on the stack: keep the frame from deleting it
}

TEST_F(ControlStatusTest, PrimaryAndSecondaryTextsDiffer) {
    // "Radius@42" splits at '@' into "Radius" and "42". "Apply the filter" has no '@', so its
    // secondary text is empty.
    Swatch both(&context, RECT{}, "Radius@42");
    Swatch single(&context, RECT{}, "Apply the filter");
    status(both, StatusText::primary);
    HDC dc = GetDC(window);
    // Samples one row, 6 pixels below the line's top, across its first 60 columns; the two texts
    // differ there, so the two samples must differ.
    std::vector<COLORREF> primary;
    for (int x = line().left; x < line().left + 60; ++x)
        primary.push_back(GetPixel(dc, x, line().top + 6));
    status(both, StatusText::secondary);
    std::vector<COLORREF> secondary;
    for (int x = line().left; x < line().left + 60; ++x)
        secondary.push_back(GetPixel(dc, x, line().top + 6));
    ReleaseDC(window, dc);
    EXPECT_NE(primary, secondary);
    EXPECT_FALSE(showsBackground(line()));

    // no separator: the secondary text is empty
    status(single, StatusText::secondary);
    EXPECT_TRUE(showsBackground(line()));
    context.controlCount = 0;
}

TEST_F(ControlStatusTest, EmptyTextLeavesTheLineAsItWas) {
    // A null text gives nothing to show: the marker stays, and statusMode remains none rather than
    // becoming primary.
    Swatch quiet(&context, RECT{}, nullptr);
    markStatusLine();
    status(quiet, StatusText::primary);
    EXPECT_EQ(windowPixel(line().left + 3, line().top + 3), RGB(0, 0, 200));
    EXPECT_EQ(quiet.statusMode, StatusText::none);
    context.controlCount = 0;
}

TEST_F(ControlStatusTest, TextIsCutToItsBuffer) {
    std::string longText(200, 'x');
    Swatch swatch(&context, RECT{}, longText.c_str());
    // The 200 characters are cut so that the text and its terminator fit in controlTextLength
    // bytes.
    EXPECT_EQ(std::strlen(swatch.text), static_cast<size_t>(controlTextLength - 1));
    context.controlCount = 0;
}

TEST_F(SkinWindowTest, HidingErasesOnceAndShowingPaintsAgain) {
    // Allocated with new and left registered, so the frame deletes it; controlCount is not reset
    // in this test.
    Swatch* swatch = new Swatch(&context, RECT{300, 300, 340, 330}, "x");
    paintNow();
    EXPECT_EQ(windowPixel(310, 310), RGB(0, 90, 0));

    // A hide tiles the background over the area once, sets enabled to 0 and erased to 1. A
    // repeated hide paints nothing more.
    swatch->setVisible(false);
    EXPECT_TRUE(showsBackground(swatch->area));
    EXPECT_EQ(swatch->enabled, 0);
    EXPECT_EQ(swatch->erased, 1);
    const int paints = swatch->paints;
    swatch->setVisible(false);
    EXPECT_EQ(swatch->paints, paints) << "a second hide does nothing more";

    // Showing again paints the swatch, sets enabled back to 1 and clears erased.
    swatch->setVisible(true);
    EXPECT_EQ(windowPixel(310, 310), RGB(0, 90, 0));
    EXPECT_EQ(swatch->enabled, 1);
    EXPECT_EQ(swatch->erased, 0);
}

}  // namespace
