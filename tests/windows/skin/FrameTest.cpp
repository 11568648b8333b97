// The frame: painting, mouse routing, ownership, and registry writes.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "SkinTestWindow.h"
#include "skin/Registry.h"

namespace {

// The sampled points sit on both sides of 57, 82 and at the far corner, so the window must show
// the background tiled from its origin across the seams.
TEST_F(SkinWindowTest, PaintTilesTheBackgroundOverTheWindow) {
    paintNow();
    for (POINT p : {POINT{0, 0}, POINT{56, 81}, POINT{57, 82}, POINT{600, 400}, POINT{904, 642}})
        EXPECT_EQ(windowPixel(p.x, p.y), backgroundPixel(p.x, p.y)) << p.x << "," << p.y;
}

// Each probe logs 100 plus its id when painted. The hidden probe is skipped, and the others paint
// in the order they were created.
TEST_F(SkinWindowTest, PaintsVisibleControlsInListOrderAndSkipsHidden) {
    std::vector<int> log;
    new ProbeControl(&context, 0, &log, 0);
    ProbeControl* hidden = new ProbeControl(&context, 0, &log, 1);
    new ProbeControl(&context, 0, &log, 2);
    hidden->visible = 0;
    paintNow();
    EXPECT_EQ(log, (std::vector<int>{100, 102}));
}

// The expectations fit the second argument acting as the probe's mouse result: with 0 the message
// goes on to the next control, and with 1 routing stops there.
TEST_F(SkinWindowTest, RoutingStopsAtTheFirstControlThatHandles) {
    std::vector<int> log;
    new ProbeControl(&context, 0, &log, 0);
    ProbeControl* deaf = new ProbeControl(&context, 1, &log, 1);
    new ProbeControl(&context, 1, &log, 2);
    new ProbeControl(&context, 1, &log, 3);
    deaf->enabled = 0;
    EXPECT_EQ(mouse(WM_LBUTTONDOWN, 5, 5), 1);
    EXPECT_EQ(log, (std::vector<int>{0, 2})) << "the disabled control gets nothing, the one after the handler neither";
}

TEST_F(SkinWindowTest, OnlyButtonAndMoveMessagesAreRouted) {
    std::vector<int> log;
    new ProbeControl(&context, 1, &log, 0);
    // Each value lies outside the routed range: one is below 0x0200 and four are above 0x0209.
    for (UINT message : {0x01FFu, 0x020Au, 0x020Bu, 0x020Cu, 0x020Du}) {
        EXPECT_EQ(frame->routeMouse(window, message, 0, 0), 0) << message;
    }
    EXPECT_TRUE(log.empty());
    // 0x0200 and 0x0209 are the ends of the routed range. 0x10203 is routed as well; its low word
    // lies within the range.
    for (UINT message : {0x0200u, 0x0209u, 0x10203u})
        EXPECT_EQ(frame->routeMouse(window, message, 0, 0), 1) << message;
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(context.windowDC, nullptr) << "the routing DC is given back";
}

TEST_F(SkinWindowTest, NoControlsMeansNothingRouted) {
    EXPECT_EQ(mouse(WM_MOUSEMOVE, 5, 5), 0);
}

TEST_F(SkinWindowTest, ControlsTakeIndicesInOrderUpToTheLimit) {
    std::vector<int> log;
    std::vector<ProbeControl*> made;
    for (int i = 0; i < maxControls; ++i)
        made.push_back(new ProbeControl(&context, 0, &log, i));
    EXPECT_EQ(made[2]->index, 2);
    EXPECT_EQ(context.controlCount, maxControls);

    // one too many: not registered, so never painted, routed or deleted by the frame
    ProbeControl* excess = new ProbeControl(&context, 1, &log, 999);
    EXPECT_FALSE(excess->registered());
    EXPECT_EQ(context.controlCount, maxControls);
    EXPECT_EQ(context.controls[maxControls - 1], made.back());
    EXPECT_EQ(excess->enabled, 0);
    EXPECT_EQ(excess->visible, 0);
    log.clear();
    mouse(WM_MOUSEMOVE, 1, 1);
    EXPECT_EQ(log.size(), static_cast<size_t>(maxControls));
    EXPECT_EQ(std::count(log.begin(), log.end(), 999), 0);
    excess->setVisible(true);  // a refresh of an unregistered control draws nothing
    EXPECT_EQ(std::count(log.begin(), log.end(), 1099), 0);
    // The frame never owned this control, so the test deletes it itself.
    delete excess;
}

// attach sizes frameRect from the 100 x 80 window and leaves the status rectangle with right at 0.
// The background takes one bitmap cache entry. Deleting the frame deletes both registered
// controls, gives the entry back and nulls context.background.
TEST(SkinFrameLifetime, DestructorDeletesControlsAndGivesBackTheBackground) {
    FrameContext context;
    const int inUse = bitmapCacheEntriesInUse();
    HWND window = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 100, 80, nullptr, nullptr, nullptr, nullptr);
    SkinFrame* frame = new SkinFrame(&context, GetModuleHandleA(nullptr));
    frame->attach(window, 117, 120, nullptr);
    EXPECT_EQ(frame->frameRect.right, 100);
    EXPECT_EQ(frame->frameRect.bottom, 80);
    EXPECT_EQ(context.statusRect.right, 0);
    std::vector<int> log;
    ProbeControl::destroyed = 0;
    new ProbeControl(&context, 0, &log, 0);
    new ProbeControl(&context, 0, &log, 1);
    EXPECT_EQ(bitmapCacheEntriesInUse(), inUse + 1);
    delete frame;
    EXPECT_EQ(ProbeControl::destroyed, 2);
    EXPECT_EQ(bitmapCacheEntriesInUse(), inUse);
    EXPECT_EQ(context.background, nullptr);
    DestroyWindow(window);
}

// skinModule is shared across frames and outlives the first one. The second attach asks for cursor
// 32512, yet it still finds the fonts and cursor made by the first, so these are made only once.
TEST(SkinFrameLifetime, LaterAttachKeepsTheFontsAndCursor) {
    FrameContext first, second;
    HWND window = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    SkinFrame* a = new SkinFrame(&first, GetModuleHandleA(nullptr));
    a->attach(window, 117, 120, nullptr);
    // A copy, so the checks below compare against the values as they were after the first attach.
    const SkinModule made = skinModule;
    EXPECT_NE(made.normalFont, nullptr);
    EXPECT_NE(made.underlinedFont, nullptr);
    EXPECT_NE(made.linkCursor, nullptr) << "cursor 120 comes from the module's resources";
    delete a;
    SkinFrame* b = new SkinFrame(&second, GetModuleHandleA(nullptr));
    b->attach(window, 117, 32512, nullptr);
    EXPECT_EQ(skinModule.normalFont, made.normalFont);
    EXPECT_EQ(skinModule.underlinedFont, made.underlinedFont);
    EXPECT_EQ(skinModule.linkCursor, made.linkCursor);
    delete b;
    DestroyWindow(window);
}

// ---- registry writes ---------------------------------------------------------

constexpr const char* makerKey = "Software\\Oakhurst";

std::string readValue(HKEY hive, const char* name, DWORD& type) {
    char data[512] = {};
    DWORD size = sizeof data;
    type = 0;
    if (RegGetValueA(hive, makerKey, name, RRF_RT_ANY | RRF_NOEXPAND, &type, data, &size) != ERROR_SUCCESS)
        return "<none>";
    return std::string(data, size);
}

// If the key does not open, nothing happens; a value that is missing is simply not deleted.
void deleteValue(HKEY hive, const char* name) {
    HKEY key;
    if (RegOpenKeyExA(hive, makerKey, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
        RegDeleteValueA(key, name);
        RegCloseKey(key);
    }
}

// The toolkit serves the installer as well as the plug-in: a frame itself
// records nothing in the maker's key.
TEST(FrameRegistry, AFrameWritesNothing) {
    for (HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
        deleteValue(hive, "PluginsDir");
    FrameContext context;
    SkinFrame* frame = new SkinFrame(&context, GetModuleHandleA(nullptr));
    for (HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        DWORD type = 0;
        EXPECT_EQ(readValue(hive, "PluginsDir", type), "<none>");
    }
    delete frame;
}

// beginPaint places a DC in context.windowDC and endPaint takes it out again, so paintAll runs
// with the DC in place.
TEST(FramePaint, ThePaintHoldsTheWindowDCUntilItEnds) {
    FrameContext context;
    HWND window = CreateWindowA("STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 60, 60, nullptr, nullptr, nullptr, nullptr);
    SkinFrame* frame = new SkinFrame(&context, GetModuleHandleA(nullptr));
    frame->attach(window, 117, 120, nullptr);
    InvalidateRect(window, nullptr, FALSE);
    frame->beginPaint();
    EXPECT_NE(context.windowDC, nullptr);
    frame->paintAll();
    frame->endPaint();
    EXPECT_EQ(context.windowDC, nullptr);
    delete frame;
    DestroyWindow(window);
}

// With the last argument false, the value is stored as REG_BINARY, byte for byte, in both the
// current user and the local machine hives; each copy is removed after the check.
TEST(WriteRegistryValue, BinaryDataGoesToBothHivesAsGiven) {
    const unsigned char data[5] = {1, 0, 2, 0, 3};
    writeRegistryValue("SkinTestBinary", makerKey, data, sizeof data, false);
    for (HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        DWORD type = 0;
        EXPECT_EQ(readValue(hive, "SkinTestBinary", type), std::string(reinterpret_cast<const char*>(data), 5));
        EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
        deleteValue(hive, "SkinTestBinary");
    }
}

// The parent has a caption and sits at (40, 30), so its window and client coordinates differ. The
// child's 17, 23 and 50 x 12 give right 67 and bottom 35 in client coordinates. 1033 goes in the
// HMENU slot, which is where a child window takes its control id.
TEST(ItemClientRect, ChildRectangleInClientCoordinates) {
    HWND parent =
        CreateWindowA("STATIC", "", WS_POPUP | WS_CAPTION, 40, 30, 300, 200, nullptr, nullptr, nullptr, nullptr);
    CreateWindowA("STATIC", "", WS_CHILD, 17, 23, 50, 12, parent, reinterpret_cast<HMENU>(1033), nullptr, nullptr);
    RECT rect = {};
    itemClientRect(parent, 1033, rect);
    EXPECT_EQ(rect.left, 17);
    EXPECT_EQ(rect.top, 23);
    EXPECT_EQ(rect.right, 67);
    EXPECT_EQ(rect.bottom, 35);
    DestroyWindow(parent);
}

}  // namespace
