// A line of underlined text drawn like a web link: blue until clicked, purple
// afterwards. Over it the pointer becomes the link cursor; a left click posts
// the label's command (the dialog then opens the page through openWithShell).
#pragma once

#include "skin/Control.h"

constexpr int linkTextLength = 60;

class LinkLabel : public Control {
public:
    struct CreateArgs {
        // Where the text starts; its extent is measured at every paint.
        POINT topLeft = {};
        const char* text = nullptr;
        int commandId = 0;
        const char* statusText = nullptr;
    };
    LinkLabel(FrameContext* frame, const CreateArgs& args);

    int handleMouse(HWND window, UINT message, WPARAM wParam, POINT point) override;
    void paint(HDC dc) override;

    int visited = 0;
    int left = 0;
    int top = 0;
    int right = 0;   // equal to left until the first paint
    int bottom = 0;  // equal to top until the first paint
    char linkText[linkTextLength] = {};
};

constexpr COLORREF linkColour = RGB(0, 0, 255);
constexpr COLORREF visitedLinkColour = RGB(128, 0, 128);
