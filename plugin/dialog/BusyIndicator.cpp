/*
 * Draws the progress strip. The constructor loads the dash bitmap and works out how many dashes
 * fit across the strip. advance maps each call to a cell and draws only when the cell changes.
 * clear tiles the background back over the strip and resets the count.
 */
#include "plugin/dialog/BusyIndicator.h"

#include "skin/Drawing.h"

BusyIndicator::BusyIndicator(FrameContext* owner, const RECT& strip, uint32_t dashId) : frame(owner) {
    left = strip.left;
    top = strip.top;
    right = strip.right;
    dash = new SkinBitmap;
    loadSkinBitmap(*dash, frame->instance, frame->windowDC, dashId);
    // Example: a 200-pixel strip with 12-pixel dashes has 16 cells, and a dash of zero width gives
    // none.
    cells = dash->width > 0 ? (right - left) / dash->width : 0;
    bottom = top + dash->height;
}

BusyIndicator::~BusyIndicator() {
    releaseSkinBitmap(*dash);
    delete dash;
}

void BusyIndicator::clear(HDC dc) {
    const RECT strip = {left, top, right, bottom};
    tileBitmap(frame->background, dc, strip);
    calls = 0;
    lastCell = -1;
}

void BusyIndicator::drawCell(HDC dc, int cell) {
    lastCell = cell;
    const int x = left + cell * dash->width;
    // the dash's white corners must show the background, not whatever the back buffer held
    tileBitmap(frame->background, frame->backBufferDC, RECT{x, top, x + dash->width, bottom});
    drawTransparent(dash, frame->backBufferDC, x, top, 0, 0);
    blitRect(dc, frame->backBufferDC, RECT{x, top, x + dash->width - 1, bottom});
}

void BusyIndicator::advance(int expected) {
    if (expected < -1)
        return;
    const int total = expected > cells ? expected : cells;
    // a strip without room for a dash has nothing to show
    if (expected >= 0 && total <= 0)
        return;
    // A window DC is borrowed only when the frame holds none, and it is given back afterwards so
    // the frame is left as it was found.
    const bool ownDC = frame->windowDC == nullptr;
    if (ownDC) {
        frame->windowDC = GetDC(frame->window);
        prepareSkinDC(*frame, frame->windowDC);
    }
    if (expected == -1) {
        clear(frame->windowDC);
    } else {
        // Example: with 16 cells and expected 32, cell is calls / 2, so a new dash is drawn on
        // every second call and the strip fills after 32 calls.
        const int cell = calls * cells / total;
        if (cell != lastCell)
            drawCell(frame->windowDC, cell);
        // the last cell is held until the strip is cleared
        calls += 1;
        if (calls >= total)
            calls = total - 1;
    }
    if (ownDC) {
        ReleaseDC(frame->window, frame->windowDC);
        frame->windowDC = nullptr;
    }
}

void BusyIndicator::scheduleClear() {
    SetTimer(frame->window, busyTimerId, busyClearDelay, nullptr);
}
