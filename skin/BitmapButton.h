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
    struct CreateArgs {
        // The button's area. With a normal picture only its top-left corner
        // counts and the size is the picture's.
        RECT rect = {};
        uint32_t normalId = 0;
        // 0: the normal picture one pixel right and down, which adds a pixel
        // to the button's width and height
        uint32_t pressedId = 0;
        int commandId = 0;
        const char* statusText = nullptr;
    };
    BitmapButton(FrameContext* frame, const CreateArgs& args);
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
