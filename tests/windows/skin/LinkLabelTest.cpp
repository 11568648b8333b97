// The hyperlink label: hot area, cursor, clicks and colours.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "SkinTestWindow.h"
#include "skin/LinkLabel.h"

namespace {

// Builds the creation arguments from the four values the tests vary; every other field keeps
// whatever CreateArgs gives it by default.
LinkLabel::CreateArgs linkArgs(POINT topLeft, const char* text, int command, const char* statusText) {
    LinkLabel::CreateArgs args;
    args.topLeft = topLeft;
    args.text = text;
    args.commandId = command;
    args.statusText = statusText;
    return args;
}

// Each test gets a fresh window and frame from SkinWindowTest, plus one link whose top-left corner
// is (697, 8) and whose command is 1029.
class LinkLabelTest : public SkinWindowTest {
protected:
    void SetUp() override {
        SkinWindowTest::SetUp();
        // The label is made after the base SetUp has shown and painted the window, so it has not
        // been painted yet, and the first test relies on that.
        link = new LinkLabel(&context, linkArgs(POINT{697, 8}, "www.oakhurst.example", 1029, "Visit the home page"));
    }
    // Whether any pixel of the label's text has the colour.
    bool textShows(COLORREF colour) {
        // Scans the label's rectangle row by row and stops at the first match; the right and
        // bottom edges are not scanned.
        HDC dc = GetDC(window);
        bool found = false;
        for (int y = link->top; y < link->bottom && !found; ++y)
            for (int x = link->left; x < link->right && !found; ++x)
                found = GetPixel(dc, x, y) == colour;
        ReleaseDC(window, dc);
        return found;
    }
    LinkLabel* link = nullptr;
};

TEST_F(LinkLabelTest, BeforeTheFirstPaintOnlyItsCornerIsHot) {
    // Until a paint measures the text, the hot area is only the point at topLeft: (698, 8) misses,
    // while (697, 8) hits and posts 1029 once.
    EXPECT_EQ(mouse(WM_LBUTTONDOWN, 698, 8), 0);
    EXPECT_EQ(mouse(WM_LBUTTONDOWN, 697, 8), 1);
    EXPECT_EQ(commands(), std::vector<WPARAM>{1029});
}

TEST_F(LinkLabelTest, PaintMeasuresTheTextAndDrawsItBlue) {
    paintNow();
    EXPECT_GT(link->right, link->left + 50);
    EXPECT_GT(link->bottom, link->top + 8);
    EXPECT_TRUE(textShows(linkColour));
    // The hit test includes the right and bottom edges, unlike the scan in textShows, so a press
    // exactly on the corner counts while one pixel to its right does not.
    EXPECT_EQ(mouse(WM_LBUTTONDOWN, link->right, link->bottom), 1) << "edges included";
    EXPECT_EQ(mouse(WM_LBUTTONDOWN, link->right + 1, link->top), 0);
}

TEST_F(LinkLabelTest, ClicksPostEachTimeAndTurnItPurpleAtTheNextPaint) {
    paintNow();
    mouse(WM_LBUTTONDOWN, 710, 12);
    // After one click visited is 1, but the text stays in linkColour until paintNow; the second
    // click posts again, so commands() holds 1029 twice.
    EXPECT_EQ(link->visited, 1);
    EXPECT_TRUE(textShows(linkColour)) << "the click itself does not repaint";
    mouse(WM_LBUTTONDOWN, 710, 12);
    EXPECT_EQ(commands(), (std::vector<WPARAM>{1029, 1029}));
    paintNow();
    EXPECT_TRUE(textShows(visitedLinkColour));
    EXPECT_FALSE(textShows(linkColour));
}

TEST_F(LinkLabelTest, PointerOverShowsCursorAndStatusLeavingClearsIt) {
    paintNow();
    // Sets a cursor other than the label's, so the check after the move shows that the label
    // changed it.
    SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)));
    EXPECT_EQ(mouse(WM_MOUSEMOVE, 710, 12), 1) << "the move is not offered further";
    EXPECT_EQ(GetCursor(), skinModule.linkCursor);
    EXPECT_FALSE(showsBackground(context.statusRect));
    // (400, 300) lies outside the label: the move returns 0 and the status rectangle shows only
    // the background again.
    EXPECT_EQ(mouse(WM_MOUSEMOVE, 400, 300), 0);
    EXPECT_TRUE(showsBackground(context.statusRect));
}

TEST_F(LinkLabelTest, LongTextIsCut) {
    std::string address(100, 'w');
    LinkLabel* longLink = new LinkLabel(&context, linkArgs(POINT{10, 10}, address.c_str(), 0, nullptr));
    // The copied text is cut to linkTextLength - 1 characters, which leaves room for the
    // terminator.
    EXPECT_EQ(std::strlen(longLink->linkText), static_cast<size_t>(linkTextLength - 1));
    // With no paint yet, the hot point is (10, 10): the press is taken and returns 1, but command
    // 0 posts nothing.
    EXPECT_EQ(mouse(WM_LBUTTONDOWN, 10, 10), 1);
    EXPECT_TRUE(commands().empty()) << "command 0 posts nothing";
}

}  // namespace
