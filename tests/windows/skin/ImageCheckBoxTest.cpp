// The check box: clicks with either button, presses cancelled by leaving, and
// the value limits.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "SkinTestWindow.h"
#include "skin/ImageCheckBox.h"

namespace {

// The area of the dialog's Preview box, which the box erases while hidden.
constexpr RECT previewBoxArea = {767, 414, 777, 424};

// Shared by every box in these tests: strip resource 128, with the label 21 pixels right of the
// square.
ImageCheckBox::CreateArgs boxArgs(const RECT& area, const char* label) {
    ImageCheckBox::CreateArgs args;
    args.rect = area;
    args.stripId = 128;
    args.labelOffset = labelOffset(21, 0);
    args.label = label;
    return args;
}

class ImageCheckBoxTest : public SkinWindowTest {
protected:
    // The window DC sits in the context only while the box is built and is given back before the
    // whole window is painted once.
    void SetUp() override {
        SkinWindowTest::SetUp();
        context.windowDC = GetDC(window);
        ImageCheckBox::CreateArgs args = boxArgs(previewBoxArea, "Preview");
        args.statusText = "Preview";
        args.commandId = 2300;
        box = new ImageCheckBox(&context, args);
        ReleaseDC(window, context.windowDC);
        context.windowDC = nullptr;
        paintNow();
    }
    // Whether the window shows strip frame k in the box's square.
    bool showsFrame(int k) {
        HDC dc = GetDC(window);
        bool same = true;
        for (int v = 0; v < 13 && same; ++v)
            for (int u = 0; u < 13 && same; ++u)
                same = GetPixel(dc, 767 + u, 414 + v) == GetPixel(box->strip->memoryDC, k * 13 + u, v);
        ReleaseDC(window, dc);
        return same;
    }
    ImageCheckBox* box = nullptr;
};

// The square is 13 x 13 from the strip, larger than the 10 x 10 area given, so its right and
// bottom are 780 and 427. The label starts 21 pixels right of 767, at 788.
TEST_F(ImageCheckBoxTest, SquareAndLabelPlacement) {
    EXPECT_EQ(box->hotRect.left, 767);
    EXPECT_EQ(box->hotRect.top, 414);
    EXPECT_EQ(box->hotRect.right, 780);
    EXPECT_EQ(box->hotRect.bottom, 427);
    EXPECT_EQ(box->labelDx, 21);
    EXPECT_EQ(box->labelDy, 0);
    EXPECT_TRUE(showsFrame(0));
    // the label's ink begins at x 788
    EXPECT_TRUE(showsBackground(RECT{781, 414, 788, 427}));
    EXPECT_FALSE(showsBackground(RECT{788, 414, 830, 427}));
}

struct Click {
    UINT down, up;
    int from, pressed, to;
};

// Values 0 and 2 are unchecked and checked. A left press shows 1 from 0 and 3 from 2, a right
// press the other way round, and each release lands on the opposite state. Every full click sends
// command 2300 once.
TEST_F(ImageCheckBoxTest, ClicksStepThroughThePressedFrame) {
    for (Click c : {Click{WM_LBUTTONDOWN, WM_LBUTTONUP, 0, 1, 2}, Click{WM_LBUTTONDOWN, WM_LBUTTONUP, 2, 3, 0},
                    Click{WM_RBUTTONDOWN, WM_RBUTTONUP, 0, 3, 2}, Click{WM_RBUTTONDOWN, WM_RBUTTONUP, 2, 1, 0}}) {
        box->value = c.from;
        EXPECT_EQ(mouse(c.down, 770, 420), 1);
        EXPECT_EQ(box->value, c.pressed);
        EXPECT_TRUE(showsFrame(c.pressed)) << "repainted at once";
        EXPECT_EQ(mouse(c.up, 770, 420), 1);
        EXPECT_EQ(box->value, c.to);
        EXPECT_TRUE(showsFrame(c.to));
        EXPECT_EQ(commands(), std::vector<WPARAM>{2300}) << c.from << " -> " << c.to;
    }
}

// The button flag in the move's wParam marks the press as still held while the pointer leaves. The
// release outside the square is then not handled.
TEST_F(ImageCheckBoxTest, LeavingWithAPressPendingStepsBackWithoutNotice) {
    // a left press restores the state before it
    mouse(WM_LBUTTONDOWN, 770, 420);
    mouse(WM_MOUSEMOVE, 700, 420, MK_LBUTTON);
    EXPECT_EQ(box->value, 0);
    EXPECT_TRUE(showsFrame(0));
    EXPECT_EQ(mouse(WM_LBUTTONUP, 700, 420), 0);

    // a right press on an unchecked box lands on checked
    mouse(WM_RBUTTONDOWN, 770, 420);
    EXPECT_EQ(box->value, 3);
    mouse(WM_MOUSEMOVE, 700, 420, MK_RBUTTON);
    mouse(WM_RBUTTONUP, 700, 420);
    // Unlike the left press, leaving after a right press still lands on the checked state. Neither
    // path sends a command.
    EXPECT_EQ(box->value, 2);
    EXPECT_TRUE(showsFrame(2));
    EXPECT_TRUE(commands().empty());
}

// A double click is not taken as a press, so the release that follows has no press to finish and
// the value stays 0.
TEST_F(ImageCheckBoxTest, DoubleClickIsIgnoredAndItsReleaseFindsNoPress) {
    EXPECT_EQ(mouse(WM_LBUTTONDBLCLK, 770, 420), 0);
    EXPECT_EQ(mouse(WM_LBUTTONUP, 770, 420), 0);
    EXPECT_EQ(box->value, 0);
    EXPECT_TRUE(commands().empty());
}

// The square's right and bottom edges, at 780 and 427, are inside; 781 is outside, even though the
// label follows.
TEST_F(ImageCheckBoxTest, EdgesOfTheSquareCount) {
    EXPECT_EQ(mouse(WM_LBUTTONDOWN, 780, 427), 1);
    mouse(WM_LBUTTONUP, 780, 427);
    EXPECT_EQ(mouse(WM_LBUTTONDOWN, 781, 420), 0);
    commands();
}

// setValue holds the value between 0 and 3. With initialValue 1, the stored value stays between 1
// and 3: setValue(0) stores 1, for which getValue reports 0, and setValue(5) stores 3.
TEST_F(ImageCheckBoxTest, SetValueIsHeldWithinTheLimits) {
    struct Case {
        int set, value;
    };
    for (Case c : {Case{7, 3}, Case{-1, 0}, Case{2, 2}, Case{3, 3}}) {
        box->setValue(c.set);
        EXPECT_EQ(box->value, c.value) << c.set;
        EXPECT_EQ(box->getValue(), c.value);
    }
    // the limits count from the initial value
    ImageCheckBox::CreateArgs args = boxArgs(RECT{10, 10, 20, 20}, "");
    args.initialValue = 1;
    // Left registered, so the frame deletes it along with the fixture's box.
    ImageCheckBox* fromOne = new ImageCheckBox(&context, args);
    fromOne->setValue(0);
    EXPECT_EQ(fromOne->value, 1);
    EXPECT_EQ(fromOne->getValue(), 0);
    fromOne->setValue(5);
    EXPECT_EQ(fromOne->value, 3);
}

// Only the 13 x 13 square shows the status text; moving over the label at x 790 clears the line.
TEST_F(ImageCheckBoxTest, StatusShownOverTheSquareOnly) {
    mouse(WM_MOUSEMOVE, 770, 420);
    EXPECT_FALSE(showsBackground(context.statusRect));
    mouse(WM_MOUSEMOVE, 790, 420);
    EXPECT_TRUE(showsBackground(context.statusRect)) << "the label is not part of the square";
}

// areaRect keeps the given rectangle. Once hidden, the box erases that rectangle and handles no
// press.
TEST_F(ImageCheckBoxTest, HiddenBoxErasesItsArea) {
    EXPECT_TRUE(EqualRect(&box->areaRect, &previewBoxArea)) << "the given rectangle, not a corner and a size";
    box->setVisible(false);
    EXPECT_TRUE(showsBackground(box->areaRect));
    EXPECT_EQ(mouse(WM_LBUTTONDOWN, 770, 420), 0);
}

// The 70-character label is cut to fit checkLabelLength with its terminator, while the short
// component name is kept whole.
TEST_F(ImageCheckBoxTest, ComponentNameAndLabelAreCut) {
    std::string name(70, 'n');
    ImageCheckBox::CreateArgs args = boxArgs(RECT{290, 100, 300, 110}, name.c_str());
    args.commandId = 2000;
    args.componentName = "Glissade";
    ImageCheckBox* named = new ImageCheckBox(&context, args);
    EXPECT_STREQ(named->componentName, "Glissade");
    EXPECT_EQ(std::strlen(named->label), static_cast<size_t>(checkLabelLength - 1));
}

}  // namespace
