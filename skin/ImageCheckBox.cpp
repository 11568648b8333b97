/*
 * Implements the image check box. The value is a frame index into a horizontal strip of square
 * frames, as wide as the strip is high. A button-down steps to the odd pressed frame. The matching
 * button-up steps on to the next even frame and posts the command, while leaving the square first
 * drops back to the even frame it came from. getValue and setValue translate between the frame and
 * a value counted from the initial frame. paint copies the frame through the back buffer and then
 * draws the label directly on dc.
 */
#include "skin/ImageCheckBox.h"

#include "skin/Drawing.h"

// minimum is the initial frame, so getValue reports values counted from it and wrap-around returns
// to it.
ImageCheckBox::ImageCheckBox(FrameContext* owner, const CreateArgs& args)
    : Control(owner, args.statusText),
      value(args.initialValue),
      minimum(args.initialValue),
      maximum(args.highestValue) {
    areaRect = args.rect;
    strip = new SkinBitmap;
    loadSkinBitmap(*strip, frame->instance, frame->windowDC, args.stripId);
    const int side = strip->height;
    hotRect = RECT{args.rect.left, args.rect.top, args.rect.left + side, args.rect.top + side};
    commandId = args.commandId;
    labelDx = labelOffsetX(args.labelOffset);
    labelDy = labelOffsetY(args.labelOffset);
    copyText(label, checkLabelLength, args.label);
    copyText(componentName, checkLabelLength, args.componentName);
}

ImageCheckBox::~ImageCheckBox() {
    releaseSkinBitmap(*strip);
    delete strip;
}

// Example: with initialValue 0, the checked frame 2 reports 2; with initialValue 2, it reports 0.
int ImageCheckBox::getValue() {
    return value - minimum;
}

void ImageCheckBox::setValue(int v) {
    value = v + minimum;
    if (value < minimum)
        value = minimum;
    if (value > maximum)
        value = maximum;
}

// Wraps from above maximum to minimum and from below 0 to maximum: 3 + 1 gives minimum, 0 - 1
// gives 3.
void ImageCheckBox::step(int delta) {
    value += delta;
    if (value > maximum)
        value = minimum;
    if (value < 0)
        value = maximum;
    paint(frame->windowDC);
}

int ImageCheckBox::handleMouse(HWND window, UINT message, WPARAM, POINT point) {
    // Tested before the switch, so every message outside the square, not only moves, can cancel a
    // pending press.
    const bool inside = hitRect(hotRect.left, hotRect.top, hotRect.right, hotRect.bottom, point);
    if (!inside) {
        if (message == WM_MOUSEMOVE)
            showStatus(StatusText::none);
        // leaving with a press pending falls back one frame, without notice
        if (value % 2 != 0) {
            value -= 1;
            paint(frame->windowDC);
        }
        return 0;
    }
    switch (message) {
    case WM_MOUSEMOVE:
        showStatus(StatusText::primary);
        return 0;
    case WM_LBUTTONDOWN:
        step(+1);
        return 1;
    case WM_RBUTTONDOWN:
        step(-1);
        return 1;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        // An even value means no press started here or it was cancelled, so the release is passed
        // on.
        if (value % 2 == 0)
            return 0;
        // A right click runs backwards: 0 becomes 3 on press (wrap), then 2 on release, so it also
        // toggles.
        step(message == WM_LBUTTONUP ? +1 : -1);
        notify(window);
        return 1;
    default:
        return 0;
    }
}

void ImageCheckBox::paint(HDC dc) {
    if (!dc)
        return;
    if (!visible) {
        tileBitmap(frame->background, dc, areaRect);
        return;
    }
    const int side = strip->height;
    // a value beyond the strip's frames shows nothing
    if ((value + 1) * side > strip->width || value < 0)
        return;
    copyStripFrame(strip, frame->backBufferDC, value * side, hotRect.left, (value + 1) * side, hotRect.top);
    blitRect(dc, frame->backBufferDC, hotRect);
    // labelDy is subtracted, so a positive y offset lifts the label above the square's top.
    drawText(dc, hotRect.left + labelDx, hotRect.top - labelDy, label);
}
