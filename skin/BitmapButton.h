// The push button: a picture with white as its transparent colour that moves
// one pixel right and down while the left button is held on it, and posts its
// command when the button is released over it.
#pragma once

#include "skin/Control.h"
#include "skin/SkinBitmap.h"

// Where a press stands: released after a click behaves as idle.
enum class PressState { idle, pressed, releasedAfterClick };

class BitmapButton : public Control {
public:
    // rect places the button; with a normal picture its size is the picture's
    // (one pixel more when both ids are equal, for the pressed look).
    BitmapButton(FrameContext* frame, const RECT& rect, uint32_t normalId, uint32_t pressedId, int commandId,
                 const char* statusText);
    ~BitmapButton() override;

    int handleMouse(HWND window, UINT message, WPARAM wParam, POINT point) override;
    void paint(HDC dc) override;

    SkinBitmap* normalBitmap = nullptr;
    SkinBitmap* pressedBitmap = nullptr;
    PressState pressState = PressState::idle;
    int x = 0;
    int y = 0;
    RECT rect = {};
    int directDraw = 0;  // 1: paint builds the picture up on the target DC itself
    int pressOffset = 0;

private:
    bool inside(POINT point) const;
    void drawLook(bool pressed);
};
