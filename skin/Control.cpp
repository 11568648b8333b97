/*
 * Provides the base behaviour of skinned controls. The constructor registers each control in the
 * frame's fixed controls array, up to maxControls; index then gives its place in painting and
 * routing. refresh paints through the frame's window DC, or a temporary prepared DC, and uses
 * erased to paint a hidden control's background only once. showStatus redraws the frame's shared
 * status line in the back buffer, remembering per control which text it last drew. The hit tests
 * and notify serve the derived controls' handleMouse.
 */
#include "skin/Control.h"

#include <cstring>

#include "skin/Drawing.h"

// Emptying first and capping strncat at size - 1 keeps at most size - 1 characters plus the
// terminator; a size of 0 or less leaves the buffer untouched.
void copyText(char* buffer, int size, const char* text) {
    if (size <= 0)
        return;
    buffer[0] = '\0';
    if (text)
        std::strncat(buffer, text, static_cast<size_t>(size - 1));
}

Control::Control(FrameContext* owner, const char* statusText) : frame(owner) {
    copyText(text, controlTextLength, statusText);
    // A negative or full count leaves index at -1, which makes registered() false and refresh a
    // no-op.
    if (frame->controlCount >= 0 && frame->controlCount < maxControls) {
        index = frame->controlCount;
        frame->controls[index] = this;
        frame->controlCount += 1;
    } else {
        // no room left: never painted, never routed, never deleted by the frame
        enabled = 0;
        visible = 0;
    }
}

// Showing clears erased so the next refresh paints. Hiding keeps it, so refresh erases the area
// once and then marks it erased.
void Control::setVisible(bool show) {
    if (show) {
        erased = 0;
        visible = 1;
        enabled = 1;
    } else {
        visible = 0;
        enabled = 0;
    }
    refresh();
}

// With neither a window DC nor a window nothing is painted, yet a hidden control is still marked
// erased.
void Control::refresh() {
    if (erased || !registered())
        return;
    if (frame->windowDC) {
        paint(frame->windowDC);
    } else if (frame->window) {
        HDC dc = GetDC(frame->window);
        prepareSkinDC(*frame, dc);
        paint(dc);
        ReleaseDC(frame->window, dc);
    }
    if (!visible)
        erased = 1;
}

void Control::showStatus(StatusText shown) {
    // Skipping an unchanged mode keeps repeated WM_MOUSEMOVE from redrawing the line. An empty
    // text never changes statusMode.
    if (shown == statusMode || text[0] == '\0')
        return;
    const RECT& line = frame->statusRect;
    tileBitmap(frame->background, frame->backBufferDC, line);
    SetTextColor(frame->backBufferDC, frame->statusTextColour);

    // the primary text ends at the first separator; the secondary text follows it
    char lineText[controlTextLength] = {};
    const char* separator = std::strchr(text, statusSeparator);
    if (shown == StatusText::primary)
        copyText(lineText, separator ? static_cast<int>(separator - text) + 1 : controlTextLength, text);
    else if (shown == StatusText::secondary && separator)
        copyText(lineText, controlTextLength, separator + 1);
    drawText(frame->backBufferDC, line.left, line.top, lineText);

    if (frame->windowDC)
        blitRect(frame->windowDC, frame->backBufferDC, line);
    statusMode = shown;
}

bool Control::hitRect(int left, int top, int right, int bottom, POINT point) {
    return inClientArea(point) && point.x >= left && point.x <= right && point.y >= top && point.y <= bottom;
}

// Halving truncates: width 10 or 11 around centre 50 both test 45..55 inclusive.
bool Control::hitCentred(int centreX, int centreY, int width, int height, POINT point) {
    return hitRect(centreX - width / 2, centreY - height / 2, centreX + width / 2, centreY + height / 2, point);
}

// Posted, not sent, so the dialog handles the command after the current mouse message has
// finished.
void Control::notify(HWND window) const {
    if (commandId != 0)
        PostMessageA(window, WM_SKIN_COMMAND, static_cast<WPARAM>(commandId), 0);
}
