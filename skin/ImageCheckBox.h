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
    struct CreateArgs {
        // The area erased while the box is hidden; the square stands at its
        // top-left corner, as large as the strip is high.
        RECT rect = {};
        uint32_t stripId = 0;
        LabelOffset labelOffset = ::labelOffset(0, 0);
        const char* label = nullptr;
        // The value counts from the initial frame up to the highest.
        int initialValue = uncheckedFrame;
        int highestValue = checkedPressedFrame;
        const char* statusText = nullptr;
        int commandId = 0;
        // The installer's component the box selects.
        const char* componentName = nullptr;
    };
    ImageCheckBox(FrameContext* frame, const CreateArgs& args);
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
