/*
 * Owns a skinned push button whose pictures come from loadSkinBitmap and are released with it. Its
 * area comes from the normal picture's size. handleMouse runs a small press state machine. A press
 * inside draws the pressed look, moving out cancels it, and a release while pressed redraws the
 * normal look and posts the command. Looks are composed on the frame's background tile in the back
 * buffer and then copied to the window DC when one is set.
 */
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

}  // namespace

BitmapButton::BitmapButton(FrameContext* owner, const CreateArgs& args)
    : Control(owner, args.statusText), x(args.rect.left), y(args.rect.top), rect(args.rect) {
    // With pressedId 0 the normal resource is loaded a second time as a separate bitmap, so the
    // destructor drops two objects either way.
    const uint32_t pressedId = args.pressedId ? args.pressedId : args.normalId;
    normalBitmap = loadPicture(frame, args.normalId);
    pressedBitmap = loadPicture(frame, pressedId);
    if (normalBitmap) {
        rect.right = rect.left + normalBitmap->width;
        rect.bottom = rect.top + normalBitmap->height;
    }
    // the pressed look is the same picture one pixel right and down
    if (args.normalId == pressedId) {
        rect.right += 1;
        rect.bottom += 1;
        pressOffset = 1;
    }
    commandId = args.commandId;
}

BitmapButton::~BitmapButton() {
    dropPicture(pressedBitmap);
    dropPicture(normalBitmap);
}

bool BitmapButton::inside(POINT point) const {
    // the edges do not count
    return inClientArea(point) && rect.left < point.x && point.x < rect.right && rect.top < point.y &&
           point.y < rect.bottom;
}

// Needs both pictures. The tile is laid first so the pixels uncovered by the one-pixel shift show
// background instead of the previous look.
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

// Only a completed click returns 1 and stops routing; a press returns 0, so later controls still
// see the button-down.
int BitmapButton::handleMouse(HWND window, UINT message, WPARAM, POINT point) {
    switch (message) {
    case WM_MOUSEMOVE:
        if (inside(point)) {
            showStatus(StatusText::primary);
            return 0;
        }
        // leaving the button cancels a press
        if (pressState == PressState::pressed) {
            drawLook(false);
            pressState = PressState::idle;
        }
        showStatus(StatusText::none);
        return 0;
    case WM_LBUTTONDOWN:
        if (inside(point)) {
            drawLook(true);
            pressState = PressState::pressed;
        }
        return 0;
    case WM_LBUTTONUP:
        if (pressState == PressState::pressed) {
            drawLook(false);
            notify(window);
            // Any state but pressed acts as idle, so a later release without a press here just
            // resets to idle.
            pressState = PressState::releasedAfterClick;
            return 1;
        }
        pressState = PressState::idle;
        return 0;
    default:
        return 0;
    }
}

// Hidden: the area is refilled from the background tile straight on dc, erasing the button.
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
