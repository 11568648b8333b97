/*
 * Implements the frame that paints a dialog's tiled background and controls and routes mouse
 * messages to them, keeping its state in a FrameContext shared with the controls. attach must run
 * once the window exists: on first use it makes the module-wide fonts and cursor, then it builds
 * the back buffer and loads the background bitmap. Each paint and each routed mouse message
 * fetches the window DC, prepares it with the frame's font and transparent mode, stores it in the
 * context for the controls and releases it afterwards. The destructor deletes the controls, the
 * buffer, an owned background and an owned font.
 */
#include "skin/SkinFrame.h"

#include <cstring>

#include "skin/Control.h"
#include "skin/Drawing.h"
#include "skin/MouseInput.h"

SkinModule skinModule;

SkinFrame::SkinFrame(FrameContext* frameContext, HINSTANCE instance) : context(frameContext) {
    context->instance = instance;
    context->controlCount = 0;
    context->background = nullptr;
    context->windowDC = nullptr;
    context->backBufferDC = nullptr;
    std::memset(context->controls, 0, sizeof context->controls);
}

void SkinFrame::attach(HWND window, uint32_t backgroundId, uint32_t cursorId, const RECT* statusRect) {
    context->window = window;
    if (!skinModule.normalFont)
        skinModule.normalFont = createSkinFont("MS Sans Serif", 13, false);
    if (!skinModule.underlinedFont)
        skinModule.underlinedFont = createSkinFont("MS Sans Serif", 13, true);
    if (!skinModule.linkCursor)
        skinModule.linkCursor = LoadCursorA(context->instance, MAKEINTRESOURCEA(cursorId & 0xFFFF));
    context->statusRect = statusRect ? *statusRect : RECT{0, 0, 0, 0};

    createBackBuffer(window);

    // bitmaps are made compatible with the window's DC
    HDC dc = context->windowDC ? context->windowDC : GetDC(window);
    context->background = new SkinBitmap;
    loadSkinBitmap(*context->background, context->instance, dc, backgroundId);
    if (!context->windowDC)
        ReleaseDC(window, dc);
}

void SkinFrame::createBackBuffer(HWND window) {
    RECT screen = {};
    GetWindowRect(window, &screen);
    // Converts the window's lower-right screen corner to client coordinates; the buffer spans from
    // the client origin to that corner.
    POINT corner = {screen.right, screen.bottom};
    ScreenToClient(window, &corner);
    frameRect = RECT{0, 0, corner.x, corner.y};

    HDC dc = GetDC(window);
    BITMAPINFOHEADER header = {};
    backBuffer = createTopDownBitmap(dc, frameRect.right, frameRect.bottom, header);
    context->backBufferDC = CreateCompatibleDC(dc);
    if (backBuffer)
        SelectObject(context->backBufferDC, backBuffer);
    prepareSkinDC(*context, context->backBufferDC);
    ReleaseDC(window, dc);
}

void SkinFrame::borrowBackground(SkinBitmap* tile) {
    context->background = tile;
    ownsBackground = false;
}

void SkinFrame::replaceNormalFont(HFONT font) {
    context->normalFont = font;
    // the back buffer must let go of the old font before it can be deleted
    if (context->backBufferDC)
        SelectObject(context->backBufferDC, font);
    if (ownFont)
        DeleteObject(ownFont);
    ownFont = font;
}

HDC SkinFrame::beginPaint() {
    // each repaint waits 50 ms first, which holds repaints to twenty a second
    // however fast they are asked for
    Sleep(50);
    BeginPaint(context->window, &paintInfo);
    context->windowDC = GetDC(context->window);
    prepareSkinDC(*context, context->windowDC);
    return context->windowDC;
}

void SkinFrame::paintAll() {
    if (context->background)
        tileBitmap(context->background, context->windowDC, paintInfo.rcPaint);
    for (int i = 0; i < context->controlCount; ++i) {
        Control* control = context->controls[i];
        if (control && control->visible)
            control->paint(context->windowDC);
    }
}

void SkinFrame::endPaint() {
    ReleaseDC(context->window, context->windowDC);
    context->windowDC = nullptr;
    EndPaint(context->window, &paintInfo);
}

int SkinFrame::routeMouse(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const UINT low = message & 0xFFFF;
    // Compares the low word of the message with the range WM_MOUSEMOVE to WM_MBUTTONDBLCLK. A
    // frame with no controls skips fetching the DC entirely.
    if (low < WM_MOUSEMOVE || low > WM_MBUTTONDBLCLK || context->controlCount <= 0)
        return 0;
    context->windowDC = GetDC(window);
    prepareSkinDC(*context, context->windowDC);
    const POINT point = pointFrom(lParam);
    int handled = 0;
    // The loop stops at the first control that handles the message, so earlier controls in the
    // list take precedence over later ones.
    for (int i = 0; i < context->controlCount && !handled; ++i) {
        Control* control = context->controls[i];
        if (control && control->enabled && control->handleMouse(window, message, wParam, point))
            handled = 1;
    }
    ReleaseDC(window, context->windowDC);
    context->windowDC = nullptr;
    return handled;
}

SkinFrame::~SkinFrame() {
    // A borrowed background belongs to another frame and is only forgotten here.
    if (context->background && ownsBackground) {
        releaseSkinBitmap(*context->background);
        delete context->background;
    }
    context->background = nullptr;
    // The DC is deleted before the back buffer, so the bitmap is no longer selected into it when
    // deleted.
    if (context->backBufferDC)
        DeleteDC(context->backBufferDC);
    if (backBuffer)
        DeleteObject(backBuffer);
    context->backBufferDC = nullptr;
    for (int i = 0; i < context->controlCount; ++i) {
        delete context->controls[i];
        context->controls[i] = nullptr;
    }
    context->controlCount = 0;
    context->normalFont = nullptr;
    if (ownFont)
        DeleteObject(ownFont);
}

Control* SkinFrame::control(int index) const {
    if (index < 0 || index >= context->controlCount)
        return nullptr;
    return context->controls[index];
}

HFONT createSkinFont(const char* face, int height, bool underlined) {
    LOGFONTA font = {};
    font.lfHeight = height;
    font.lfUnderline = underlined ? TRUE : FALSE;
    // Copies at most LF_FACESIZE - 1 characters into the zeroed structure, so the face name stays
    // terminated; a null face gives an empty name.
    std::strncpy(font.lfFaceName, face ? face : "", LF_FACESIZE - 1);
    return CreateFontIndirectA(&font);
}

void itemClientRect(HWND dialog, int itemId, RECT& rect) {
    GetWindowRect(GetDlgItem(dialog, itemId), &rect);
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    ScreenToClient(dialog, &corners[0]);
    ScreenToClient(dialog, &corners[1]);
    rect = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void prepareSkinDC(const FrameContext& frame, HDC dc) {
    if (!dc)
        return;
    HFONT font = frame.normalFont ? frame.normalFont : skinModule.normalFont;
    if (font)
        SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
}
