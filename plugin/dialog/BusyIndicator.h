// The progress strip at the top of the filter dialog: while a preview run
// computes it fills from left to right with dashes, and shortly after the run
// it is cleared. Not a control: it draws straight into the dialog window.
#pragma once

#include <windows.h>

#include <cstdint>

#include "skin/SkinFrame.h"

// The dialog answers this timer by clearing the strip and killing the timer.
constexpr UINT_PTR busyTimerId = 1000;
constexpr UINT busyClearDelay = 50;

class BusyIndicator {
public:
    // strip: its height is taken from the dash.
    BusyIndicator(FrameContext* frame, const RECT& strip, uint32_t dashId);
    ~BusyIndicator();
    BusyIndicator(const BusyIndicator&) = delete;
    BusyIndicator& operator=(const BusyIndicator&) = delete;

    // -1 clears the strip; expected >= 0 draws the progress of one more call
    // out of expected (the strip is full after max(expected, cells) calls).
    void advance(int expected);
    // Starts the timer after which the dialog clears the strip.
    void scheduleClear();

    FrameContext* frame;
    int left = 0, top = 0, right = 0, bottom = 0;
    SkinBitmap* dash = nullptr;
    int calls = 0;
    int cells = 0;
    int lastCell = -1;

private:
    void clear(HDC dc);
    void drawCell(HDC dc, int cell);
};
