// The busy strip: which cell each advance fills, the clearing, and the timer
// after which the dialog clears it.
#include "DialogTest.h"

namespace {

// The dashes are 12 pixels wide, so cell n starts at stripLeft + 12n.
constexpr int stripLeft = busyStrip.x;
constexpr int stripTop = busyStrip.y;
constexpr int dashWidth = 12;

class BusyIndicatorTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        openDialog(noisyImage(32, 32, 3));
        busy = session->busyIndicator.get();
        paintNow();
    }
    // Whether the window shows the dash in cell (its middle column, middle row).
    bool showsDash(int cell) {
        // Samples column 5 and row 2 of the dash, the middle of the 5-pixel strip.
        return windowPixel(stripLeft + cell * dashWidth + 5, stripTop + 2) == RGB(0xa8, 0x5a, 0x3e);
    }
    RECT strip() const { return RECT{busy->left, busy->top, busy->right, busy->bottom}; }
    BusyIndicator* busy = nullptr;
};

TEST_F(BusyIndicatorTest, StripOfFifteenDashes) {
    EXPECT_EQ(busy->cells, 15);
    EXPECT_EQ(busy->bottom, stripTop + 5);
}

TEST_F(BusyIndicatorTest, AdvancesFillTheStripFromTheLeft) {
    struct Case {
        int expected;
        std::vector<int> cells;  // lastCell after each call
    };
    // With 30 expected, the last cell moves every second call; with 5 expected, it moves every
    // call and then holds at 14, the last of the 15 cells.
    const Case cases[] = {
        {30, {0, 0, 1, 1, 2, 2, 3}},
        {5, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 14, 14}},
    };
    for (const Case& c : cases) {
        // -1 clears the strip, so each case starts empty.
        busy->advance(-1);
        EXPECT_TRUE(showsBackground(strip()));
        for (size_t call = 0; call < c.cells.size(); ++call) {
            busy->advance(c.expected);
            const int cell = c.cells[call];
            EXPECT_EQ(busy->lastCell, cell) << "expected " << c.expected << ", call " << call;
            EXPECT_TRUE(showsDash(cell));
            // The next cell must still be empty unless the strip is full.
            EXPECT_TRUE(cell == 14 || !showsDash(cell + 1));
        }
        // earlier dashes stay, and the dash's white corners show the background
        EXPECT_TRUE(showsDash(0));
        EXPECT_TRUE(showsBackground(RECT{stripLeft, stripTop, stripLeft + 1, stripTop + 5}));
    }
}

TEST_F(BusyIndicatorTest, ClearingEmptiesTheStripAndStartsOver) {
    // 40 advances would more than fill the strip before the clear.
    for (int i = 0; i < 40; ++i)
        busy->advance(30);
    busy->advance(-1);
    EXPECT_TRUE(showsBackground(strip()));
    EXPECT_EQ(busy->calls, 0);
    EXPECT_EQ(busy->lastCell, -1);
    busy->advance(-1);
    EXPECT_TRUE(showsBackground(strip()));
    busy->advance(-2);
    EXPECT_TRUE(showsBackground(strip())) << "values below -1 do nothing";
}

// The clear comes later as a WM_TIMER message to the dialog. The loop waits up to 5 seconds for
// it, and the strip empties only once the message is dispatched.
TEST_F(BusyIndicatorTest, ScheduledClearArrivesAsTimerOfTheDialog) {
    busy->advance(-1);
    busy->advance(5);
    busy->scheduleClear();
    ASSERT_TRUE(showsDash(0));
    MSG message = {};
    bool timer = false;
    const DWORD giveUp = GetTickCount() + 5000;
    while (!timer && GetTickCount() < giveUp) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_TIMER);
        timer = PeekMessageA(&message, session->dialog, WM_TIMER, WM_TIMER, PM_REMOVE) != 0;
    }
    ASSERT_TRUE(timer);
    EXPECT_EQ(message.wParam, busyTimerId);
    DispatchMessageA(&message);
    EXPECT_TRUE(showsBackground(strip()));
}

}  // namespace
