// The large square of the filter dialog that shows the smoothed part of the
// image. Preview runs write its display buffer; its paint converts the buffer
// for the screen (byte order, transparency over a checkerboard, a backdrop
// where the image ends), frames it, and prints how long the last run took.
#pragma once

#include <cstdint>

#include "skin/Control.h"

struct PlugInContext;

constexpr int meterTextLength = 80;

class PreviewArea : public Control {
public:
    struct CreateArgs {
        // Null leaves the area failed: no buffer, nothing drawn.
        PlugInContext* plugIn = nullptr;
        // Shrunk so that both sides are multiples of 4.
        RECT area = {};
        // Where the performance meter prints its text.
        RECT meter = {};
        int commandId = 0;
    };
    // Runs reach the area through the dialog's link, which tells the core that
    // the dialog shows a preview, even when the area failed: a run during the
    // dialog never takes the host's output for its destination.
    PreviewArea(FrameContext* frame, const CreateArgs& args);
    ~PreviewArea() override;

    // Never enabled, so never asked.
    int handleMouse(HWND, UINT, WPARAM, POINT) override { return 0; }
    void paint(HDC dc) override;

    // Whether a run may write the display buffer: it exists, was made for
    // this plane count, and covers the engine's whole 600 x 600 display.
    bool acceptsRuns(int planeCount) const;
    // Turns the buffer into the bitmap's rows of blue, green, red, in place.
    void convertForScreen();

    PlugInContext* plugIn;
    int failed = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
    int width = 0, height = 0;
    uint8_t* displayPixels = nullptr;
    int planes = 0;  // bytes per pixel the buffer was made for
    int rows = 0, columns = 0;
    int converted = 0;
    int started = 0;
    int recomputePending = 0;
    RECT meterRect = {};
    uint32_t startTick = 0;
    // Milliseconds since system start; the performance meter reads it (tests replace it).
    DWORD(WINAPI* clock)() = GetTickCount;
    char meterText[meterTextLength] = {};
    BITMAPINFOHEADER header = {};
    HBITMAP bitmap = nullptr;
    HDC memoryDC = nullptr;

private:
    void createBitmap();
    void runFirstAndPending(HDC dc);
    void drawMeter(HDC dc);
};
