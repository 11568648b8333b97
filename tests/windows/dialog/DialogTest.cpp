/*
 * Drives the test dialog of a PreviewSession: openDialog creates the session, mouse calls the
 * frame's routing directly while postMouse queues a message, commands drains WM_SKIN_COMMAND
 * messages, and the pixel helpers read through the dialog's device context.
 */
#include "DialogTest.h"

void DialogTest::SetUp() {
    // the real pointer stays off the dialog, so the desktop adds no mouse messages
    SetCursorPos(1279, 1023);
}

void DialogTest::TearDown() {
    // Drains any posted skin commands before the session is destroyed.
    if (session)
        commands();
    session.reset();
}

void DialogTest::openDialog(const TestImage& image) {
    session = std::make_unique<PreviewSession>(image);
    ASSERT_TRUE(session->open());
}

int DialogTest::mouse(UINT message, int x, int y, WPARAM keys) {
    return session->frame.routeMouse(session->dialog, message, keys, MAKELPARAM(x, y));
}

void DialogTest::postMouse(UINT message, int x, int y, WPARAM keys) {
    PostMessageA(session->dialog, message, keys, MAKELPARAM(x, y));
}

std::vector<WPARAM> DialogTest::commands() {
    std::vector<WPARAM> codes;
    MSG message;
    while (PeekMessageA(&message, session->dialog, WM_SKIN_COMMAND, WM_SKIN_COMMAND, PM_REMOVE))
        codes.push_back(message.wParam);
    return codes;
}

void DialogTest::paintNow() {
    // No erase is asked for, and UpdateWindow sends WM_PAINT at once instead of waiting in the
    // queue.
    InvalidateRect(session->dialog, nullptr, FALSE);
    UpdateWindow(session->dialog);
}

COLORREF DialogTest::windowPixel(int x, int y) {
    HDC dc = GetDC(session->dialog);
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(session->dialog, dc);
    return colour;
}

bool DialogTest::showsBackground(const RECT& rect) {
    const SkinBitmap* tile = session->frameContext.background;
    HDC dc = GetDC(session->dialog);
    bool same = true;
    for (int y = rect.top; y < rect.bottom && same; ++y)
        for (int x = rect.left; x < rect.right && same; ++x)
            same = GetPixel(dc, x, y) == GetPixel(tile->memoryDC, x % tile->width, y % tile->height);
    ReleaseDC(session->dialog, dc);
    return same;
}
