/*
 * Runs a real top-level window whose procedure hands each message to a SkinFrame first, so tests
 * can drive controls with mouse messages and read back the pixels that painting leaves. SetUp
 * registers the class once, makes the window, attaches a new frame while the window's DC is lent
 * for bitmap loading, and then shows and paints the window. TearDown drains queued commands,
 * unhooks and deletes the frame, and destroys the window. The window procedure and the fixture
 * share two file-level globals: the frame that receives messages, and the list of posted command
 * values that commands() drains and returns.
 */
#include "SkinTestWindow.h"

namespace {

// Read by testWindowProc; it is null outside a test, so messages that arrive before SetUp or after
// TearDown go to the default procedure.
SkinFrame* activeFrame = nullptr;
std::vector<WPARAM> posted;

LRESULT CALLBACK testWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // When the frame's routing claims a message by returning non-zero, the message stops here with
    // 0.
    if (activeFrame && activeFrame->routeMouse(window, message, wParam, lParam))
        return 0;
    switch (message) {
    case WM_PAINT:
        if (activeFrame) {
            activeFrame->beginPaint();
            activeFrame->paintAll();
            activeFrame->endPaint();
            return 0;
        }
        break;
    // Commands posted by controls are recorded instead of acted on, and commands() collects them.
    case WM_SKIN_COMMAND:
        posted.push_back(wParam);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND createTestWindow() {
    static bool registered = false;
    if (!registered) {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = testWindowProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "SkinTestWindow";
        windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));
        RegisterClassA(&windowClass);
        registered = true;
    }
    RECT outer = {0, 0, testWidth, testHeight};
    // Turns the wanted client size, 905 x 643, into the outer size that a popup with a caption
    // needs, so the client area comes out exactly that size.
    AdjustWindowRect(&outer, WS_POPUP | WS_CAPTION, FALSE);
    return CreateWindowA("SkinTestWindow", "skin test", WS_POPUP | WS_CAPTION, 10, 10, outer.right - outer.left,
                         outer.bottom - outer.top, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

}  // namespace

int ProbeControl::destroyed = 0;

void SkinWindowTest::SetUp() {
    posted.clear();
    window = createTestWindow();
    ASSERT_NE(window, nullptr);
    frame = new SkinFrame(&context, GetModuleHandleA(nullptr));
    // Set before attach so that any message sent during attach already reaches the new frame.
    activeFrame = frame;
    // set-up as a dialog does it: controls load their bitmaps with the window's DC
    context.windowDC = GetDC(window);
    // The status line is 450 by 14 pixels.
    const RECT status = {55, 626, 505, 640};
    frame->attach(window, backgroundId, 120, &status);
    ReleaseDC(window, context.windowDC);
    context.windowDC = nullptr;
    ShowWindow(window, SW_SHOWNOACTIVATE);
    UpdateWindow(window);
}

void SkinWindowTest::TearDown() {
    // Runs while activeFrame is still set, so queued commands are dispatched through the full
    // procedure before the frame is deleted.
    commands();
    activeFrame = nullptr;
    delete frame;
    DestroyWindow(window);
}

int SkinWindowTest::mouse(UINT message, int x, int y, WPARAM keys) {
    // keys goes in wParam and the point is packed into lParam, as Windows does for mouse messages;
    // the message queue is bypassed.
    return frame->routeMouse(window, message, keys, MAKELPARAM(x, y));
}

std::vector<WPARAM> SkinWindowTest::commands() {
    // only the commands: a real pointer move from the desktop would cancel presses
    MSG message;
    // PeekMessage is limited to the command message, so no other queued message is dispatched
    // here.
    while (PeekMessageA(&message, window, WM_SKIN_COMMAND, WM_SKIN_COMMAND, PM_REMOVE))
        DispatchMessageA(&message);
    std::vector<WPARAM> result;
    // The swap leaves posted empty for the next call.
    result.swap(posted);
    return result;
}

void SkinWindowTest::paintNow() {
    // FALSE leaves the old pixels unerased; UpdateWindow then sends WM_PAINT at once, and the
    // procedure paints it through the frame.
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
}

COLORREF SkinWindowTest::windowPixel(int x, int y) {
    HDC dc = GetDC(window);
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(window, dc);
    return colour;
}

COLORREF SkinWindowTest::backgroundPixel(int x, int y) const {
    const SkinBitmap* tile = context.background;
    // The background is a tile repeated across the window, so coordinates wrap by the tile's size:
    // with a tile 64 pixels wide, x = 130 reads column 2.
    return GetPixel(tile->memoryDC, x % tile->width, y % tile->height);
}

bool SkinWindowTest::showsBackground(const RECT& rect) {
    HDC dc = GetDC(window);
    bool same = true;
    // Stops at the first pixel that differs, so an empty rectangle counts as showing the
    // background.
    for (int y = rect.top; y < rect.bottom && same; ++y)
        for (int x = rect.left; x < rect.right && same; ++x)
            same = GetPixel(dc, x, y) == backgroundPixel(x, y);
    ReleaseDC(window, dc);
    return same;
}

int pixelAt(HDC dc, int x, int y) {
    return static_cast<int>(GetPixel(dc, x, y));
}
