// The slider of a numeric filter parameter: a knob dragged along a horizontal
// groove. The value is the knob's distance in pixels from the groove's left
// end, so the groove's length is the parameter's range.
#pragma once

#include "skin/Control.h"
#include "skin/SkinBitmap.h"

constexpr int sliderLabelLength = 60;

// Style bits.
constexpr int sliderCentred = 1;  // shown value counts from the middle of the groove
constexpr int sliderGroove = 4;   // draws its groove and places its value text by the value offset

class ParameterSlider : public Control {
public:
    struct CreateArgs {
        // The groove: left and top start it, right ends it (a groove shorter
        // than 10 pixels has no room to move); its height is not used.
        RECT groove = {};
        uint32_t knobId = 0;
        int style = 0;  // sliderCentred, sliderGroove
        LabelOffset valueOffset = ::labelOffset(0, 0);
        const char* label = nullptr;
        LabelOffset labelOffset = ::labelOffset(0, 0);
        const char* statusText = nullptr;
        int commandId = 0;
    };
    ParameterSlider(FrameContext* frame, const CreateArgs& args);
    ~ParameterSlider() override;

    int handleMouse(HWND window, UINT message, WPARAM wParam, POINT point) override;
    void paint(HDC dc) override;
    int getValue() override { return value; }
    // Held within the groove; the caller refreshes.
    void setValue(int v) override;

    // The value text as the slider shows it, e.g. "07", "100" or "-12".
    void formatValue(char* text, int size) const;

    int left = 0, top = 0, right = 0;
    int value = 0;
    SkinBitmap* knob = nullptr;
    int minimum = 0;
    int valueDigits = 0;
    int valueDx = 0, valueDy = 0;
    int labelDx = 0, labelDy = 0;
    char label[sliderLabelLength] = {};
    RECT bodyRect = {};
    RECT valueRect = {};
    int style = 0;
    int dragging = 0;
    int dragValue = 0;
    int dragX = 0;

private:
    bool onKnob(POINT point) const;
    void resetValue();
    void formatShown(int shown, char* text, int size) const;
    RECT valueBox(HDC dc) const;
    void drawBody();
    int moveDrag(HWND window, WPARAM wParam, POINT point);
};
