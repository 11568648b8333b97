// The base of every skinned control: an object that owns a rectangle of a
// dialog's client area, draws itself from bitmaps and text and reacts to the
// mouse messages its frame offers. Controls are not child windows.
#pragma once

#include <windows.h>

#include <cstdint>

#include "skin/MouseInput.h"
#include "skin/SkinFrame.h"

// Posted by a control to its dialog: wParam = command id, lParam = 0.
constexpr UINT WM_SKIN_COMMAND = WM_USER + 256;

// A label position relative to a control: x offset + 0x8000 in the high
// 16 bits, y offset + 0x8000 in the low 16 bits.
using LabelOffset = uint32_t;

constexpr LabelOffset labelOffset(int dx, int dy) {
    return (static_cast<uint32_t>(dx + 0x8000) << 16) | static_cast<uint32_t>((dy + 0x8000) & 0xFFFF);
}
constexpr int labelOffsetX(LabelOffset offset) {
    return static_cast<int>(offset >> 16) - 0x8000;
}
constexpr int labelOffsetY(LabelOffset offset) {
    return static_cast<int>(offset & 0xFFFF) - 0x8000;
}

constexpr int controlTextLength = 80;
constexpr char statusSeparator = '@';

// Which of its texts a control shows on the status line: the primary text
// ends at the first separator, the secondary text follows it.
enum class StatusText { none, primary, secondary };

class Control {
public:
    // Registers the control with frame as its next entry. A frame that already
    // holds maxControls controls does not take it: the control then stays
    // unregistered (index -1), disabled and hidden, and its creator deletes it.
    Control(FrameContext* frame, const char* statusText);
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // A mouse message at point, in the window's client coordinates. Nonzero =
    // handled: the frame offers the message to no further control.
    virtual int handleMouse(HWND window, UINT message, WPARAM wParam, POINT point) = 0;
    // Draws the control, or erases its area when it is hidden.
    virtual void paint(HDC dc) = 0;
    // The value a parameter control carries in the parameter block; the
    // packing reads and writes it by the control's index.
    virtual int getValue() { return 0; }
    virtual void setValue(int) {}

    void setVisible(bool show);
    void refresh();
    // Puts one of the control's texts on the status line, or clears it.
    void showStatus(StatusText shown);

    // Whether point lies in the rectangle or the centred box, edges included.
    // A point left of or above the client area is never inside.
    static bool hitRect(int left, int top, int right, int bottom, POINT point);
    static bool hitCentred(int centreX, int centreY, int width, int height, POINT point);
    static bool inClientArea(POINT point) { return point.x >= 0 && point.y >= 0; }

    bool registered() const { return index >= 0; }

    char text[controlTextLength] = {};
    int enabled = 1;
    int visible = 1;
    int erased = 0;
    StatusText statusMode = StatusText::none;
    int commandId = 0;
    FrameContext* frame;
    int index = -1;  // place in the frame's list: the order of painting and routing

protected:
    // Posts WM_SKIN_COMMAND with commandId to window, unless commandId is 0.
    void notify(HWND window) const;
};

// Copies text into a fixed buffer of size bytes, cut to fit; null gives "".
void copyText(char* buffer, int size, const char* text);
