// The check box: a square frame of a four-frame strip (0 unchecked, 1 unchecked
// and pressed, 2 checked, 3 checked and pressed) with a label beside it. A click
// passes through the pressed frame and lands on the other checked state.
#pragma once

#include "skin/Control.h"
#include "skin/SkinBitmap.h"

constexpr int checkLabelLength = 40;

// The strip's frames, which are also the box's values. The parameter block
// stores the value as it is: 0 unchecked, 2 checked.
enum CheckFrame : int {
    uncheckedFrame = 0,
    uncheckedPressedFrame = 1,
    checkedFrame = 2,
    checkedPressedFrame = 3,
};

class ImageCheckBox : public Control {
public:
    // placement: left and top give the position, right and bottom hold the
    // width and height of the area erased while the box is hidden.
    ImageCheckBox(FrameContext* frame, const RECT& placement, uint32_t stripId, LabelOffset labelOffset,
                  const char* label, int initialValue, int highestValue, const char* statusText, int commandId,
                  const char* componentName);
    ~ImageCheckBox() override;

    int handleMouse(HWND window, UINT message, WPARAM wParam, POINT point) override;
    void paint(HDC dc) override;
    int getValue() override;
    // Counts from the initial value and is held within minimum .. maximum; the
    // caller refreshes.
    void setValue(int value) override;
    // Checked or unchecked, pressed or not; setChecked leaves the repaint to the caller.
    bool checked() const { return value == checkedFrame || value == checkedPressedFrame; }
    void setChecked(bool checked) { setValue(checked ? checkedFrame : uncheckedFrame); }

    int value = 0;
    RECT hotRect = {};
    RECT areaRect = {};
    SkinBitmap* strip = nullptr;
    int minimum = 0;
    int maximum = checkedPressedFrame;
    char componentName[checkLabelLength] = {};
    int labelDx = 0;
    int labelDy = 0;
    char label[checkLabelLength] = {};

private:
    void step(int delta);
};
