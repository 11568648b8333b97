#include "skin/BitmapButton.h"

#include "skin/Drawing.h"

namespace {

SkinBitmap* loadPicture(FrameContext* frame, uint32_t id) {
    if (id == 0)
        return nullptr;
    SkinBitmap* bitmap = new SkinBitmap;
    loadSkinBitmap(*bitmap, frame->instance, frame->windowDC, id);
    return bitmap;
}

void dropPicture(SkinBitmap*& bitmap) {
    if (!bitmap)
        return;
    releaseSkinBitmap(*bitmap);
    delete bitmap;
    bitmap = nullptr;
}

} // namespace

BitmapButton::BitmapButton(FrameContext* owner, const RECT& placement, uint32_t normalId, uint32_t pressedId,
                           int command, const char* statusText)
    : Control(owner, statusText), x(placement.left), y(placement.top), rect(placement) {
    normalBitmap = loadPicture(frame, normalId);
    pressedBitmap = loadPicture(frame, pressedId);
    if (normalBitmap) {
        rect.right = rect.left + normalBitmap->width;
        rect.bottom = rect.top + normalBitmap->height;
    }
    // the pressed look is the same picture one pixel right and down
    if (normalId == pressedId) {
        rect.right += 1;
        rect.bottom += 1;
        pressOffset = 1;
    }
    commandId = command;
}

BitmapButton::~BitmapButton() {
    dropPicture(pressedBitmap);
    dropPicture(normalBitmap);
}

bool BitmapButton::inside(LPARAM lParam) const {
    // the edges do not count
    const int px = static_cast<int>(lParam & 0xFFFF);
    const int py = static_cast<int>((lParam >> 16) & 0xFFFF);
    return rect.left < px && px < rect.right && rect.top < py && py < rect.bottom;
}

void BitmapButton::drawLook(bool pressed) {
    if (!normalBitmap || !pressedBitmap)
        return;
    tileBitmap(frame->background, frame->backBufferDC, rect);
    if (pressed)
        drawTransparent(pressedBitmap, frame->backBufferDC, x, y, pressOffset, pressOffset);
    else
        drawTransparent(normalBitmap, frame->backBufferDC, x, y, 0, 0);
    if (frame->windowDC)
        blitRect(frame->windowDC, frame->backBufferDC, rect);
}

int BitmapButton::handleMouse(HWND window, UINT message, WPARAM, LPARAM lParam) {
    switch (message) {
    case WM_MOUSEMOVE:
        if (inside(lParam)) {
            showStatus(1);
            return 0;
        }
        // leaving the button cancels a press
        if (pressState == 1) {
            drawLook(false);
            pressState = 0;
        }
        showStatus(0);
        return 0;
    case WM_LBUTTONDOWN:
        if (inside(lParam)) {
            drawLook(true);
            pressState = 1;
        }
        return 0;
    case WM_LBUTTONUP:
        if (pressState == 1) {
            drawLook(false);
            notify(window);
            pressState = 3;
            return 1;
        }
        pressState = 0;
        return 0;
    default:
        return 0;
    }
}

void BitmapButton::paint(HDC dc) {
    if (!visible) {
        tileBitmap(frame->background, dc, rect);
        return;
    }
    if (!normalBitmap)
        return;
    tileBitmap(frame->background, frame->backBufferDC, rect);
    if (directDraw) {
        drawTransparent(normalBitmap, dc, x, y, 0, 0);
        return;
    }
    drawTransparent(normalBitmap, frame->backBufferDC, x, y, 0, 0);
    blitRect(dc, frame->backBufferDC, rect);
}
