// The parameter slider: dragging with its limits, the press tolerance, the
// double-click reset, the value text and the hidden Details slider.
#include <cstring>
#include <string>

#include "DialogTest.h"
#include "skin/Drawing.h"

namespace {

// The radius value maps one pixel per unit along the groove, so value v has its knob centre at
// (grooveLeft + v, grooveY).
constexpr int grooveLeft = layoutOf(mainControl::radiusSlider).box.x;
constexpr int grooveY = layoutOf(mainControl::radiusSlider).box.y;
constexpr int detailY = layoutOf(mainControl::detailSlider).box.y;

class ParameterSliderTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        openDialog(noisyImage(64, 48, 3));
        slider = session->radiusSlider;
        // One paint after opening puts the sliders on screen before any pixel or mouse check.
        paintNow();
    }
    // Puts the knob at value and presses on its centre.
    void grab(int value) {
        // setValue alone does not repaint, so refresh draws the knob at its new place before the
        // press looks for it.
        slider->setValue(value);
        slider->refresh();
        mouse(WM_LBUTTONDOWN, grooveLeft + value, grooveY);
        ASSERT_EQ(slider->dragging, 1);
    }
    ParameterSlider* slider = nullptr;
};

struct Move {
    int x, y;
    int value;
    bool notifies;
};

TEST_F(ParameterSliderTest, DragFollowsThePointerWithinTheGroove) {
    grab(20);
    // Starting from 20, each move sets the value to the pointer's offset in the groove, clamped to
    // 0..100. A move that leaves the value unchanged returns 0 and posts no 2000 command. This
    // covers vertical moves and further moves past an end that is already reached.
    const Move moves[] = {
        {grooveLeft + 30, grooveY, 30, true},
        {grooveLeft + 40, grooveY, 40, true},
        {grooveLeft + 50, grooveY, 50, true},        // 30 pixels right: 50
        {grooveLeft + 50, grooveY + 19, 50, false},  // vertical: nothing
        {grooveLeft + 275, grooveY, 100, true},
        {grooveLeft + 325, grooveY, 100, false},  // beyond the end
        {grooveLeft + 75, grooveY, 75, true},
        {grooveLeft + 275, grooveY, 100, true},  // back and forth over it
        {0, grooveY, 0, true},
        {10, grooveY, 0, false},  // before the start
    };
    for (const Move& m : moves) {
        const int handled = mouse(WM_MOUSEMOVE, m.x, m.y, MK_LBUTTON);
        EXPECT_EQ(slider->value, m.value) << "x " << m.x;
        EXPECT_EQ(handled, m.notifies ? 1 : 0) << "x " << m.x;
        EXPECT_EQ(commands(), m.notifies ? std::vector<WPARAM>{2000} : std::vector<WPARAM>{}) << "x " << m.x;
    }
}

TEST_F(ParameterSliderTest, OnlyAPressWithinFourPixelsOfTheKnobStartsADrag) {
    struct Press {
        int dx, dy;
        bool drags;
    };
    // The tolerance is four pixels on each axis: a dx or dy of 4 starts a drag, and 5 does not.
    // Either way the press returns 0.
    for (Press p :
         {Press{4, 0, true}, Press{5, 0, false}, Press{-4, 4, true}, Press{-5, 0, false}, Press{0, 5, false}}) {
        slider->setValue(40);
        // Cleared by hand so a drag left over from the previous case cannot count.
        slider->dragging = 0;
        EXPECT_EQ(mouse(WM_LBUTTONDOWN, grooveLeft + 40 + p.dx, grooveY + p.dy), 0) << "the press goes on";
        EXPECT_EQ(slider->dragging, p.drags ? 1 : 0) << p.dx << ", " << p.dy;
        mouse(WM_MOUSEMOVE, grooveLeft + 60 + p.dx, grooveY + p.dy, MK_LBUTTON);
        // A missed press must neither page the value toward the pointer nor jump the knob to it,
        // so the value stays 40.
        EXPECT_EQ(slider->value, p.drags ? 60 : 40) << "no paging, no jump";
        // Releasing and draining the commands leaves the next case starting idle.
        mouse(WM_LBUTTONUP, 0, 0);
        commands();
    }
}

TEST_F(ParameterSliderTest, AnyOtherKeyOrButtonEndsTheDrag) {
    // Shift, Control, or the left button no longer held each end the drag at the first move. That
    // move returns 0, and the next left-button move leaves the value at 20.
    for (WPARAM keys : {WPARAM{MK_LBUTTON | MK_SHIFT}, WPARAM{MK_LBUTTON | MK_CONTROL}, WPARAM{0}}) {
        grab(20);
        EXPECT_EQ(mouse(WM_MOUSEMOVE, grooveLeft + 30, grooveY, keys), 0);
        EXPECT_EQ(slider->dragging, 0);
        EXPECT_EQ(mouse(WM_MOUSEMOVE, grooveLeft + 40, grooveY, MK_LBUTTON), 0);
        EXPECT_EQ(slider->value, 20);
        EXPECT_TRUE(commands().empty());
    }
}

TEST_F(ParameterSliderTest, DoubleClickOnTheKnobResetsAndNotifies) {
    slider->setValue(40);
    // With the knob centre at offset 40, a double-click at 46 is six pixels off and is ignored.
    // One at 43 is three off, so it resets the value to 0 and posts one 2000 command.
    EXPECT_EQ(mouse(WM_LBUTTONDBLCLK, grooveLeft + 46, grooveY), 0) << "beside the knob";
    EXPECT_EQ(slider->value, 40);
    EXPECT_EQ(mouse(WM_LBUTTONDBLCLK, grooveLeft + 43, grooveY), 1);
    EXPECT_EQ(slider->value, 0);
    EXPECT_EQ(commands(), std::vector<WPARAM>{2000});

    // a centred slider rests in the middle
    ParameterSlider* detail = session->detailSlider;
    detail->setValue(10);
    // handleMouse is called directly with the dialog handle, and the detail slider's reset puts it
    // at 50, the middle of 0..100.
    EXPECT_EQ(detail->handleMouse(session->dialog, WM_LBUTTONDBLCLK, 0, POINT{grooveLeft + 10, detailY}), 1);
    EXPECT_EQ(detail->value, 50);
    commands();
}

TEST_F(ParameterSliderTest, SetValueIsHeldInTheGrooveAndNeitherPaintsNorNotifies) {
    slider->setValue(40);
    slider->refresh();
    // The knob's centre pixel is saved so the final check can show that setValue did not repaint.
    const COLORREF knobCentre = windowPixel(grooveLeft + 40, grooveY);
    // 130 is clamped to 100, and -3 to 0.
    slider->setValue(130);
    EXPECT_EQ(slider->value, 100);
    slider->setValue(-3);
    EXPECT_EQ(slider->value, 0);
    EXPECT_EQ(windowPixel(grooveLeft + 40, grooveY), knobCentre);
    EXPECT_TRUE(commands().empty());
}

TEST_F(ParameterSliderTest, GeometryOfTheRadiusSlider) {
    const RECT body = slider->bodyRect;
    EXPECT_EQ((std::vector<long>{body.left, body.top, body.right, body.bottom}),
              (std::vector<long>{621, 417, 730, 426}));
    const RECT box = slider->valueRect;
    EXPECT_GE(box.left, 695) << "never left of the value offset";
    EXPECT_EQ(box.top, 403);
    EXPECT_EQ(box.bottom, 412);
    // The radius slider pads to two digits; 100 still prints as three, as the format cases show.
    EXPECT_EQ(slider->valueDigits, 2);
}

TEST_F(ParameterSliderTest, ValueTextFormats) {
    // a 150-pixel groove needs three digits
    session->frameContext.windowDC = GetDC(session->dialog);
    ParameterSlider::CreateArgs args;
    args.groove = rectFromSize(100, 500, 150, 0);
    args.knobId = 121;
    args.style = sliderGroove;
    args.valueOffset = labelOffset(70, 20);
    args.label = "Wide";
    args.labelOffset = labelOffset(10, 20);
    args.statusText = "";
    auto* wide = new ParameterSlider(&session->frameContext, args);
    ReleaseDC(session->dialog, session->frameContext.windowDC);
    session->frameContext.windowDC = nullptr;

    struct Case {
        ParameterSlider* slider;
        int value;
        const char* text;
    };
    ParameterSlider* detail = session->detailSlider;
    // Values are zero-padded to the slider's digit count. The detail slider prints value - 50 with
    // a sign, so 49 gives -01 and 0 gives -50.
    for (Case c : {Case{slider, 0, "00"}, Case{slider, 7, "07"}, Case{slider, 42, "42"}, Case{slider, 100, "100"},
                   Case{detail, 0, "-50"}, Case{detail, 49, "-01"}, Case{detail, 50, "00"}, Case{detail, 100, "50"},
                   Case{wide, 7, "007"}, Case{wide, 150, "150"}}) {
        c.slider->setValue(c.value);
        char text[16];
        c.slider->formatValue(text, sizeof text);
        EXPECT_EQ(std::string(text), c.text) << c.value;
    }
}

// The value is drawn from the box's left edge and only the box reaches the
// screen: every value must fit it in the dialog's font, and stand at the same
// gap of at least a space after the label, so that "100" does not touch it
// while "00" stands apart.
TEST_F(ParameterSliderTest, EveryValueFitsItsBoxOneSpaceAfterTheLabel) {
    // Text widths are measured in the back buffer's DC.
    HDC dc = session->frameContext.backBufferDC;
    ASSERT_NE(dc, nullptr);
    auto width = [dc](const char* text) {
        SIZE extent = {};
        EXPECT_TRUE(GetTextExtentPoint32A(dc, text, int(std::strlen(text)), &extent));
        return int(extent.cx);
    };
    HDC windowDC = GetDC(session->dialog);
    for (ParameterSlider* s : {slider, session->detailSlider}) {
        // Marking the slider visible makes the hidden detail slider paint and update valueRect
        // too. It is set hidden again after the loop.
        s->visible = 1;
        // The label ends at the slider's left edge plus its label offset plus the label's text
        // width.
        const int labelEnd = s->left + s->labelDx + width(s->label);
        int firstGap = -1;
        for (int value = 0; value <= 100; ++value) {
            s->setValue(value);
            s->paint(windowDC);
            const RECT box = s->valueRect;
            if (firstGap < 0)
                firstGap = box.left - labelEnd;
            EXPECT_GE(firstGap, width(" ")) << s->label;
            EXPECT_EQ(box.left - labelEnd, firstGap) << s->label << " at " << value;
            char text[16];
            s->formatValue(text, sizeof text);
            EXPECT_LE(width(text), box.right - box.left) << "\"" << text << "\"";
        }
    }
    session->detailSlider->visible = 0;
    ReleaseDC(session->dialog, windowDC);
}

TEST_F(ParameterSliderTest, HiddenDetailSliderIsErasedOnceAndStaysHidden) {
    // This rectangle covers the detail slider's place. It was erased once, and neither a new
    // value, a refresh nor a repaint draws the slider there.
    const RECT area = {621, 372, 730, 397};
    EXPECT_TRUE(showsBackground(area));
    EXPECT_EQ(session->detailSlider->erased, 1);
    session->detailSlider->setValue(80);
    session->detailSlider->refresh();
    paintNow();
    EXPECT_TRUE(showsBackground(area));
    // the knob of the visible radius slider is drawn
    EXPECT_FALSE(showsBackground(slider->bodyRect));
}

}  // namespace
