/*
 * Draws the link text in the module's underlined font, then measures that text to set the
 * rectangle its mouse handler tests. A move over that rectangle shows the status text and the link
 * cursor, and a click marks the link visited and notifies the window.
 */
#include "skin/LinkLabel.h"

#include <cstring>

#include "skin/Drawing.h"

// Right and bottom start at the top-left corner, so the rectangle has no area until paint measures
// the text.
LinkLabel::LinkLabel(FrameContext* owner, const CreateArgs& args)
    : Control(owner, args.statusText),
      left(args.topLeft.x),
      top(args.topLeft.y),
      right(args.topLeft.x),
      bottom(args.topLeft.y) {
    copyText(linkText, linkTextLength, args.text);
    commandId = args.commandId;
}

void LinkLabel::paint(HDC dc) {
    // The previous font is kept so it can be put back afterwards; the text colour is left black
    // rather than restored.
    HGDIOBJ previous = SelectObject(dc, skinModule.underlinedFont);
    SetTextColor(dc, visited ? visitedLinkColour : linkColour);
    drawText(dc, left, top, linkText);
    SetTextColor(dc, RGB(0, 0, 0));

    // the hot area is the text as it was last drawn
    SIZE extent = {};
    // The text is measured with the underlined font still selected, so the extent matches what was
    // drawn; an extent of 40 by 13 at (10, 20) gives right 50 and bottom 33.
    GetTextExtentPoint32A(dc, linkText, static_cast<int>(std::strlen(linkText)), &extent);
    right = left + extent.cx;
    bottom = top + extent.cy;
    if (previous)
        SelectObject(dc, previous);
}

// A return of 1 stops the frame from offering the message to later controls. A move off the text
// clears the status line and returns 0, so later controls still see it.
int LinkLabel::handleMouse(HWND window, UINT message, WPARAM, POINT point) {
    const bool inside = hitRect(left, top, right, bottom, point);
    if (message == WM_MOUSEMOVE && inside) {
        showStatus(StatusText::primary);
        SetCursor(skinModule.linkCursor);
        return 1;
    }
    if (message == WM_LBUTTONDOWN && inside) {
        // The flag is set before notifying, so the next paint uses the visited colour.
        visited = 1;
        notify(window);
        return 1;
    }
    if (message == WM_MOUSEMOVE)
        showStatus(StatusText::none);
    return 0;
}
