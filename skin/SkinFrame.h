// The object that ties a plain Win32 dialog to the toolkit: it paints the
// background and the controls, offers mouse messages to the controls and owns
// them. Only the frame and its record know the window; controls draw into the
// DCs the record hands them. Each dialog owns one frame with its record
// (SkinDialog).
#pragma once

#include <windows.h>

#include <cstdint>

#include "skin/SkinBitmap.h"

class Control;

constexpr int maxControls = 150;

// The record of one dialog's frame: its window, DCs, background, font,
// status line and controls. Controls keep a pointer to it.
struct FrameContext {
    int32_t controlCount = 0;
    HINSTANCE instance = nullptr;
    HWND window = nullptr;
    // present while the frame paints, while it routes a mouse message and
    // while a dialog sets itself up; controls draw into it then
    HDC windowDC = nullptr;
    HDC backBufferDC = nullptr;  // normalFont selected, transparent background
    SkinBitmap* background = nullptr;
    Control* controls[maxControls] = {};
    RECT statusRect = {};
    // the font of this dialog's texts; none: the module's normal font
    HFONT normalFont = nullptr;
    COLORREF statusTextColour = RGB(0, 0, 0);
};

// The fonts and cursor every frame of the module starts from, made by the
// first attach and kept until the module goes away.
struct SkinModule {
    HFONT normalFont = nullptr;
    HFONT underlinedFont = nullptr;
    HCURSOR linkCursor = nullptr;
};

extern SkinModule skinModule;

class SkinFrame {
public:
    SkinFrame(FrameContext* context, HINSTANCE instance);
    ~SkinFrame();
    SkinFrame(const SkinFrame&) = delete;
    SkinFrame& operator=(const SkinFrame&) = delete;

    // Binds the frame to the dialog while it handles WM_INITDIALOG.
    void attach(HWND window, uint32_t backgroundId, uint32_t cursorId, const RECT* statusRect);
    void createBackBuffer(HWND window);
    // A dialog shown over another paints with the other's background tile,
    // which stays the other frame's to release.
    void borrowBackground(SkinBitmap* tile);
    // The font of this frame's texts from now on; the frame deletes it when it
    // is replaced or the frame goes.
    void replaceNormalFont(HFONT font);

    // The three steps of WM_PAINT.
    HDC beginPaint();
    void paintAll();
    void endPaint();

    // The control at a list position, or null.
    Control* control(int index) const;

    // Offers a mouse message to the enabled controls in list order, at the
    // point its lParam carries; 1 when one handled it. No hit testing here:
    // each control decides whether the point concerns it. No mouse capture
    // either: a drag follows the pointer only over the dialog, and each control
    // keeps its own drag, which the first move without the left button ends.
    int routeMouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    FrameContext* context;
    PAINTSTRUCT paintInfo = {};
    RECT frameRect = {};
    HBITMAP backBuffer = nullptr;

private:
    bool ownsBackground = true;
    HFONT ownFont = nullptr;
};

HFONT createSkinFont(const char* face, int height, bool underlined);

// The rectangle of the dialog's child window itemId in the dialog's client coordinates.
void itemClientRect(HWND dialog, int itemId, RECT& rect);

// Selects the frame's normal font and transparent background mode into dc.
void prepareSkinDC(const FrameContext& frame, HDC dc);
