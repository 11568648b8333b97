/*
 * Implements the GDI drawing used by the skinned controls. Backgrounds are tiled on a grid
 * anchored at coordinate 0. Transparent pictures are copied pixel by pixel with GetPixel and
 * SetPixelV, skipping pure white. Strip frames and finished rectangles are copied as blocks with
 * BitBlt. The shaded lines share one stepping routine that plots a two- or three-pixel
 * cross-section at each step.
 */
#include "skin/Drawing.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The grid line at or before v, also for negative coordinates.
int gridStart(int v, int size) {
    // Double modulo keeps the offset in 0..size-1 for negatives: v = -3, size 10 gives offset 7
    // and start -10; v = 13 gives 10.
    const int offset = ((v % size) + size) % size;
    return v - offset;
}

// Calls plot(x, y) for each step of a line, with the axis it steps along.
template <typename Plot>
void stepLine(int x0, int y0, int x1, int y1, Plot plot) {
    // Steps along the longer axis and only upwards, so a line with x1 < x0 (or y1 < y0) draws
    // nothing. The divisor is nonzero whenever a loop runs. Example: dx 4, dy 2, step 3 gives
    // (2*2*3/4)/2 = 1, so y0 + 1.
    const int dx = x1 - x0, dy = y1 - y0;
    if (std::abs(dy) < std::abs(dx)) {
        for (int x = x0; x < x1; ++x)
            plot(x, y0 + ((2 * dy * (x - x0)) / dx) / 2, true);
    } else {
        for (int y = y0; y < y1; ++y)
            plot(x0 + ((2 * dx * (y - y0)) / dy) / 2, y, false);
    }
}

}  // namespace

// The source offset is the position inside the tile: rect.left 25 with width 10 starts at tile 20
// and copies from column 5. Each tile is clipped to rect on all sides.
void tileBitmap(const SkinBitmap* bitmap, HDC dc, const RECT& rect) {
    if (!bitmap || !bitmap->memoryDC || bitmap->width <= 0 || bitmap->height <= 0)
        return;
    const int w = bitmap->width, h = bitmap->height;
    for (int tileTop = gridStart(rect.top, h); tileTop < rect.bottom; tileTop += h) {
        const int top = std::max<int>(tileTop, rect.top);
        const int bottom = std::min<int>(tileTop + h, rect.bottom);
        for (int tileLeft = gridStart(rect.left, w); tileLeft < rect.right; tileLeft += w) {
            const int left = std::max<int>(tileLeft, rect.left);
            const int right = std::min<int>(tileLeft + w, rect.right);
            BitBlt(dc, left, top, right - left, bottom - top, bitmap->memoryDC, left - tileLeft, top - tileTop,
                   SRCCOPY);
        }
    }
}

void drawTransparent(const SkinBitmap* bitmap, HDC dc, int x, int y, int dx, int dy) {
    if (!bitmap || !bitmap->memoryDC)
        return;
    const int width = bitmap->width;
    for (int i = 0; i < width; ++i) {
        // middle column first, then alternately one to the left and one to the right
        const int column = (i % 2 == 0) ? width / 2 + i / 2 : width / 2 - i / 2 - 1;
        for (int row = 0; row < bitmap->height; ++row) {
            const COLORREF colour = GetPixel(bitmap->memoryDC, column, row);
            if (colour != RGB(255, 255, 255) && colour != CLR_INVALID)
                SetPixelV(dc, x + column + dx, y + row + dy, colour);
        }
    }
}

void copyStripFrame(const SkinBitmap* bitmap, HDC dc, int firstColumn, int x, int endColumn, int y) {
    if (!bitmap || !bitmap->memoryDC)
        return;
    // one block copy gives the same pixels as copying them one by one
    const int first = std::max(firstColumn, 0);
    const int end = std::min(endColumn, bitmap->width);
    if (end <= first)
        return;
    BitBlt(dc, x + first - firstColumn, y, end - first, bitmap->height, bitmap->memoryDC, first, 0, SRCCOPY);
}

void drawText(HDC dc, int x, int y, const char* text) {
    if (text)
        TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text)));
}

void blitRect(HDC destination, HDC source, const RECT& rect) {
    BitBlt(destination, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, source, rect.left,
           rect.top, SRCCOPY);
}

void drawGrooveLine(HDC dc, int x0, int y0, int x1, int y1) {
    // Stepping along x puts light below and dark above the line; stepping along y puts light to
    // the right and dark to the left.
    stepLine(x0, y0, x1, y1, [dc](int x, int y, bool alongX) {
        const int ax = alongX ? 0 : 1, ay = alongX ? 1 : 0;
        SetPixelV(dc, x + ax, y + ay, grooveLight);
        SetPixelV(dc, x, y, grooveMiddle);
        SetPixelV(dc, x - ax, y - ay, grooveDark);
    });
}

void drawEdgeLine(HDC dc, int x0, int y0, int x1, int y1, bool darkFirst) {
    const COLORREF outer = darkFirst ? edgeBlack : grooveLight;
    const COLORREF inner = darkFirst ? grooveLight : edgeBlack;
    // The outer colour is on the +1 side (below or right) of the stepped pixel, the inner one on
    // the line itself.
    stepLine(x0, y0, x1, y1, [=](int x, int y, bool alongX) {
        SetPixelV(dc, x + (alongX ? 0 : 1), y + (alongX ? 1 : 0), outer);
        SetPixelV(dc, x, y, inner);
    });
}

void drawOutlineFrame(HDC dc, int left, int top, int right, int bottom) {
    // Left and top are drawn two pixels outside with black on the line and light one pixel inward.
    // Right and bottom carry light on the line and black one pixel outward, so every side is black
    // outside and light inside.
    drawEdgeLine(dc, left - 2, top - 2, left - 2, bottom + 2, false);
    drawEdgeLine(dc, left - 1, top - 2, right + 2, top - 2, false);
    drawEdgeLine(dc, right, top - 1, right, bottom + 2, true);
    drawEdgeLine(dc, left - 1, bottom, right + 1, bottom, true);
}

RECT rectFromSize(int x, int y, int width, int height) {
    // Each value is truncated to 16 bits and sign-extended first, so x = 65535 gives left -1.
    const int left = static_cast<int16_t>(x), top = static_cast<int16_t>(y);
    return RECT{left, top, left + static_cast<int16_t>(width), top + static_cast<int16_t>(height)};
}
