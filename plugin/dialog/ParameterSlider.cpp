#include "plugin/dialog/ParameterSlider.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "skin/Drawing.h"

namespace {

// A groove shorter than this leaves the knob no room.
constexpr int shortestGroove = 10;
constexpr COLORREF tickColour = RGB(82, 6, 6);

// A value kept on the groove; on a groove too short for the minimum, the
// minimum wins.
int limitToGroove(int value, int minimum, int end) {
    return value < minimum ? minimum : (value > end ? end : value);
}

int decimalDigits(int n) {
    int digits = 1;
    for (n = n < 0 ? -n : n; n >= 10; n /= 10)
        ++digits;
    return digits;
}

int textWidth(HDC dc, const char* text) {
    SIZE extent = {};
    GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &extent);
    return static_cast<int>(extent.cx);
}

}  // namespace

ParameterSlider::ParameterSlider(FrameContext* owner, const CreateArgs& args)
    : Control(owner, args.statusText), style(args.style) {
    commandId = args.commandId;
    knob = new SkinBitmap;
    loadSkinBitmap(*knob, frame->instance, frame->windowDC, args.knobId);
    copyText(label, sliderLabelLength, args.label);
    valueDx = labelOffsetX(args.valueOffset);
    valueDy = labelOffsetY(args.valueOffset);
    labelDx = labelOffsetX(args.labelOffset);
    labelDy = labelOffsetY(args.labelOffset);

    left = args.groove.left;
    top = args.groove.top;
    right = args.groove.right - left < shortestGroove ? left : args.groove.right;

    const int span = right - left;
    if (style & sliderCentred)
        valueDigits = decimalDigits(span / 2);
    else
        valueDigits = span == 100 ? 2 : decimalDigits(span);

    const int kw = knob->width, kh = knob->height;
    bodyRect = RECT{left - kw / 2, top - kh / 2, right + kw / 2 + 1, top + kh / 2 + 1};
    resetValue();
}

ParameterSlider::~ParameterSlider() {
    releaseSkinBitmap(*knob);
    delete knob;
}

void ParameterSlider::setValue(int v) {
    value = limitToGroove(v, minimum, right - left);
}

// A centred slider rests in the middle, any other at the start.
void ParameterSlider::resetValue() {
    value = (style & sliderCentred) ? (right - left) / 2 : 0;
}

void ParameterSlider::formatValue(char* text, int size) const {
    formatShown((style & sliderCentred) ? value - (right - left) / 2 : value, text, size);
}

void ParameterSlider::formatShown(int shown, char* text, int size) const {
    std::snprintf(text, static_cast<size_t>(size), valueDigits == 3 ? "%.3i" : "%.2i", shown);
}

// The value box starts one space after the label, whatever the font makes of
// it, and is wide enough for the widest value, so every value keeps the same
// gap from the label and no digit is cut.
RECT ParameterSlider::valueBox(HDC dc) const {
    const int span = right - left;
    const int lowest = (style & sliderCentred) ? -(span / 2) : 0;
    const int highest = (style & sliderCentred) ? span - span / 2 : span;
    char low[16], high[16];
    formatShown(lowest, low, sizeof low);
    formatShown(highest, high, sizeof high);
    const int widest = std::max(textWidth(dc, low), textWidth(dc, high));
    const int labelEnd = left + labelDx + textWidth(dc, label);
    const int boxLeft = std::max(left + valueDx, labelEnd + std::max(textWidth(dc, " "), 2));
    return RECT{boxLeft, top - valueDy + 2, boxLeft + widest + 3, top - valueDy + 11};
}

bool ParameterSlider::onKnob(POINT point) const {
    return hitCentred(left + value, top, knob->width, knob->height, point);
}

// Groove, value text and knob, composed in the back buffer.
void ParameterSlider::drawBody() {
    HDC buffer = frame->backBufferDC;
    tileBitmap(frame->background, buffer, bodyRect);
    drawGrooveLine(buffer, left, top, right, top);

    const int span = right - left;
    valueRect = valueBox(buffer);
    if (style & sliderCentred) {
        // two tick pixels mark the middle
        SetPixelV(buffer, left + span / 2 + 1, top - 2, tickColour);
        SetPixelV(buffer, left + span / 2, top - 2, tickColour);
    }
    tileBitmap(frame->background, buffer, valueRect);
    char text[16];
    formatValue(text, sizeof text);
    drawText(buffer, valueRect.left, top - valueDy, text);

    drawTransparent(knob, buffer, left + value - knob->width / 2, top - knob->height / 2, 0, 0);
    drawText(buffer, left + labelDx, top - labelDy, label);
}

void ParameterSlider::paint(HDC dc) {
    if (!dc)
        return;
    value = limitToGroove(value, minimum, right - left);
    if (!visible) {
        const RECT area = {left - 4, top - labelDy + 1, right + 5, top + 6};
        tileBitmap(frame->background, dc, area);
        return;
    }
    drawBody();
    blitRect(dc, frame->backBufferDC, bodyRect);
    blitRect(dc, frame->backBufferDC, valueRect);
    // the label lies outside both copies: draw it on the window itself
    drawText(dc, left + labelDx, top - labelDy, label);
}

// A drag step; returns 1 when the value changed.
int ParameterSlider::moveDrag(HWND window, WPARAM wParam, POINT point) {
    if (wParam != MK_LBUTTON) {
        // any other button or key ends the drag
        dragging = 0;
        return 0;
    }
    const int newValue = limitToGroove(dragValue + (point.x - dragX), minimum, right - left);
    if (newValue == value)
        return 0;
    value = newValue;
    refresh();
    if (onKnob(point))
        showStatus(StatusText::primary);
    notify(window);
    return 1;
}

int ParameterSlider::handleMouse(HWND window, UINT message, WPARAM wParam, POINT point) {
    switch (message) {
    case WM_LBUTTONDOWN:
        // no paging and no jump: only a press on the knob starts a drag
        if (onKnob(point)) {
            dragging = 1;
            dragValue = value;
            dragX = point.x;
        }
        return 0;
    case WM_LBUTTONUP:
        dragging = 0;
        return 0;
    case WM_LBUTTONDBLCLK:
        if (!onKnob(point))
            return 0;
        resetValue();
        refresh();
        notify(window);
        return 1;
    case WM_MOUSEMOVE:
        if (dragging && moveDrag(window, wParam, point))
            return 1;
        showStatus(onKnob(point) ? StatusText::primary : StatusText::none);
        return 0;
    default:
        return 0;
    }
}
