/*
 * Owns the preview's display buffer and screen bitmap, starts preview runs from its paint and
 * shows their result. The constructor trims the area, makes the bitmap and allocates planes bytes
 * per pixel; any failure sets failed, and paint then draws nothing. Each paint runs the first or a
 * pending run, converts the buffer once per completed run, copies it into the bitmap, frames it,
 * blits it to the window and prints the meter.
 */
#include "plugin/dialog/PreviewArea.h"

#include <cstdio>
#include <new>

#include "plugin/dialog/Backdrop.h"
#include "plugin/dialog/DisplayBitmap.h"
#include "engine/Smoothing.h"
#include "plugin/host/PlugInContext.h"
#include "plugin/host/RunFilter.h"
#include "skin/Drawing.h"

namespace {

// The meter counts milliseconds modulo 16384.
constexpr uint32_t meterMask = 0x3FFF;

// Blends value over the checker grey by alpha out of 255: value 100 at alpha 51 over grey 200
// gives 180.
uint8_t overChecker(int value, int alpha, int grey) {
    return static_cast<uint8_t>(((255 - alpha) * grey + alpha * value) / 255);
}

}  // namespace

PreviewArea::PreviewArea(FrameContext* owner, const CreateArgs& args)
    : Control(owner, nullptr), plugIn(args.plugIn), meterRect(args.meter) {
    commandId = args.commandId;
    left = args.area.left;
    top = args.area.top;
    // Masking with 0xFFC drops the two low bits, so a 603-pixel width becomes 600.
    width = (args.area.right - args.area.left) & 0xFFC;
    height = (args.area.bottom - args.area.top) & 0xFFC;
    right = left + width;
    bottom = top + height;
    createBitmap();

    if (plugIn) {
        planes = plugIn->planes;
        // the engine writes three channels at a stride of planes bytes
        if (planes >= 3 && planes <= 4)
            displayPixels = new (std::nothrow) uint8_t[static_cast<size_t>(planes) * width * height];
        if (!displayPixels)
            failed = 1;
    } else {
        failed = 1;
    }
    enabled = 0;
}

void PreviewArea::createBitmap() {
    if (!createDisplayBitmap(frame->window, width, height, header, bitmap, memoryDC))
        failed = 1;
}

PreviewArea::~PreviewArea() {
    delete[] displayPixels;
    if (memoryDC)
        DeleteDC(memoryDC);
    if (bitmap)
        DeleteObject(bitmap);
}

bool PreviewArea::acceptsRuns(int planeCount) const {
    return !failed && displayPixels && planeCount == planes && width >= previewDisplaySize &&
           height >= previewDisplaySize;
}

void PreviewArea::convertForScreen() {
    uint8_t* buffer = displayPixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t index = static_cast<size_t>(y) * width + x;
            uint8_t* out = buffer + index * 3;
            // Pixels past the rows and columns placeRegion set, where the image ends, get the
            // backdrop colour.
            if (y >= rows || x >= columns) {
                out[0] = backdropBlue;
                out[1] = backdropGreen;
                out[2] = backdropRed;
            } else if (planes == 3) {
                // Three-plane data arrives as red, green, blue; swapping first and third gives the
                // bitmap's order.
                const uint8_t red = out[0];
                out[0] = out[2];
                out[2] = red;
            } else {
                // three bytes written where four were read never overtake the reading
                const uint8_t* in = buffer + index * 4;
                const int r = in[0], g = in[1], b = in[2], a = in[3];
                const int grey = checkerGrey(x, y);
                out[0] = overChecker(b, a, grey);
                out[1] = overChecker(g, a, grey);
                out[2] = overChecker(r, a, grey);
            }
        }
    }
}

// The first paint starts the first preview run, so the dialog is on the screen
// before it computes; undo, redo and presets ask for another. A run inside a
// paint keeps the dialog usable by taking its mouse input every 16 rows.
void PreviewArea::runFirstAndPending(HDC dc) {
    FilterJob* job = plugIn ? plugIn->job : nullptr;
    if (!started) {
        drawText(dc, left + 20, top + 20, "DATA TRANSFER ... PLEASE WAIT");
        if (job)
            runFilter(*job);
        started = 1;
    }
    if (recomputePending && job)
        runFilter(*job);
    recomputePending = 0;
}

void PreviewArea::drawMeter(HDC dc) {
    // A zero tick means nothing was timed since the last print; a zero right edge, no meter.
    if (startTick == 0 || meterRect.right == 0)
        return;
    // Unsigned subtraction survives a tick wraparound, and the mask keeps four digits: 20000 ms
    // prints 3616.
    const uint32_t elapsed = (clock() - startTick) & meterMask;
    std::snprintf(meterText, sizeof meterText, "%.4i ", static_cast<int>(elapsed));
    Rectangle(dc, meterRect.left, meterRect.top, meterRect.right, meterRect.bottom);
    drawText(dc, meterRect.left + 2, meterRect.top + 1, meterText);
    // Cleared so a later paint without a run prints no time.
    startTick = 0;
}

void PreviewArea::paint(HDC dc) {
    if (failed || !dc)
        return;
    runFirstAndPending(dc);
    // The in-place conversion cannot be repeated, so it waits until a run clears converted.
    if (!converted) {
        convertForScreen();
        converted = 1;
    }
    SetDIBits(memoryDC, bitmap, 0, static_cast<UINT>(height), displayPixels,
              reinterpret_cast<const BITMAPINFO*>(&header), DIB_RGB_COLORS);
    drawOutlineFrame(memoryDC, 2, 2, width - 2, height - 2);
    BitBlt(dc, left, top, width, height, memoryDC, 0, 0, SRCCOPY);
    drawMeter(dc);
}
