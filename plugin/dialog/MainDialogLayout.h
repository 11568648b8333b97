// The filter dialog's layout, written once: its twelve controls in the order
// the dialog makes them, with their places, pictures, texts and commands, and
// the other parts of the window. The dialog, the preview's test dialog and the
// tests read it from here.
#pragma once

#include <cstdint>

#include "plugin/dialog/ParameterSlider.h"
#include "plugin/settings/ParameterBlock.h"
#include "skin/Control.h"
#include "skin/Drawing.h"

// Size of the dialog's client area in pixels.
constexpr int mainDialogWidth = 905;
constexpr int mainDialogHeight = 643;

// Where the home page link leads, and what it shows.
constexpr const char* homePageAddress = "https://www.oakhurst.example/glissade/";
constexpr const char* homePageText = "www.oakhurst.example";

// Pictures and the cursor, by their resource ids.
enum MainDialogPicture : uint32_t {
    noPicture = 0,
    backgroundPicture = 117,
    linkCursorId = 120,
    knobPicture = 121,
    checkStripPicture = 128,
    busyDashPicture = 130,
    applyPicture = 202,
    helpPicture = 215,
    cancelPicture = 235,
};

// The commands the controls post (WM_SKIN_COMMAND) and the dialog sends itself.
enum MainDialogCommand : int {
    noCommand = 0,
    commandApply = 1,
    commandCancel = 2,
    commandUndo = 191,
    commandRedo = 192,
    commandHelp = 215,
    commandHomePage = 1029,
    commandSettingChanged = 2000,
    commandPreviewArea = 2001,
    commandPreviewSwitch = 2300,
    commandZoom100 = 2400,
    commandZoom200 = 2500,
};

// The controls, by their place in the frame's list: the order in which the
// dialog makes them, of painting and of mouse routing.
namespace mainControl {
enum Index : int {
    radiusSlider,
    previewCheck,
    navigator,
    zoom100Check,
    zoom200Check,
    detailSlider,
    helpButton,
    meterZone,
    cancelButton,
    applyButton,
    homeLink,
    previewArea,
    count
};
}  // namespace mainControl

// The parameter block names its parameters by the place of the control that carries them.
static_assert(int{mainControl::radiusSlider} == parameterRadius && int{mainControl::previewCheck} == parameterPreview &&
                  int{mainControl::navigator} == parameterNavigator &&
                  int{mainControl::zoom100Check} == parameterZoom100 &&
                  int{mainControl::zoom200Check} == parameterZoom200 &&
                  int{mainControl::detailSlider} == parameterDetail,
              "the controls that carry parameters must be made in the parameters' order");

// A control's place by its corner and size, made a rectangle by boxRect: a
// slider's width is its groove, a button with a picture takes the picture's
// size, and the link uses only the corner.
struct LayoutBox {
    int x, y, width, height;
};

inline RECT boxRect(const LayoutBox& box) {
    return rectFromSize(box.x, box.y, box.width, box.height);
}

// One control of the dialog: its place in the list, which also says what it
// is, and what it is made with.
struct ControlLayout {
    mainControl::Index control;
    LayoutBox box;
    uint32_t picture;
    LabelOffset labelAt;  // check boxes and sliders: the label beside the picture
    const char* label;    // the link: its text
    LabelOffset valueAt;  // sliders: the value text
    const char* statusText;
    int command;
    int style;  // sliders: their style bits
};

constexpr ControlLayout mainDialogLayout[mainControl::count] = {
    {mainControl::radiusSlider,
     {625, 421, 100, 0},
     knobPicture,
     labelOffset(10, 20),
     "Smoothing",
     labelOffset(70, 20),
     "Smoothing Radius",
     commandSettingChanged,
     sliderGroove},
    {mainControl::previewCheck,
     {767, 414, 10, 10},
     checkStripPicture,
     labelOffset(21, 0),
     "Preview",
     0,
     "Preview",
     commandPreviewSwitch,
     0},
    // the navigator's size is the thumbnail's, which depends on the image
    {mainControl::navigator, {625, 71, 0, 0}, noPicture, 0, nullptr, 0, "Navigator Window", commandSettingChanged, 0},
    {mainControl::zoom100Check,
     {625, 291, 10, 10},
     checkStripPicture,
     labelOffset(16, 0),
     "100%",
     0,
     nullptr,
     commandZoom100,
     0},
    {mainControl::zoom200Check,
     {685, 291, 10, 10},
     checkStripPicture,
     labelOffset(16, 0),
     "200%",
     0,
     nullptr,
     commandZoom200,
     0},
    // hidden at once: its value travels in every block, but the user never moves it
    {mainControl::detailSlider,
     {625, 391, 100, 0},
     knobPicture,
     labelOffset(10, 20),
     "Details",
     labelOffset(70, 20),
     "Details",
     commandSettingChanged,
     sliderGroove | sliderCentred},
    {mainControl::helpButton, {848, 4, 0, 0}, helpPicture, 0, nullptr, 0, "Help/Tutorial", commandHelp, 0},
    // no picture: only a status text over the performance meter's box
    {mainControl::meterZone,
     {5, 625, 30, 15},
     noPicture,
     0,
     nullptr,
     0,
     "Performance Meter (drawing time in milliseconds)",
     noCommand,
     0},
    {mainControl::cancelButton,
     {847, 594, 30, 30},
     cancelPicture,
     0,
     nullptr,
     0,
     "Cancel the filter",
     commandCancel,
     0},
    {mainControl::applyButton, {799, 594, 30, 30}, applyPicture, 0, nullptr, 0, "Apply the filter", commandApply, 0},
    {mainControl::homeLink,
     {697, 8, 0, 0},
     noPicture,
     0,
     homePageText,
     0,
     "Visit Oakhurst Plugins Home Page",
     commandHomePage,
     0},
    // shows only and takes no mouse input; its meter is the meter zone's box
    {mainControl::previewArea, {5, 21, 600, 600}, noPicture, 0, nullptr, 0, nullptr, commandPreviewArea, 0},
};

constexpr bool layoutInListOrder() {
    for (int i = 0; i < mainControl::count; ++i)
        if (mainDialogLayout[i].control != i)
            return false;
    return true;
}
static_assert(layoutInListOrder(), "each row of the layout stands at its control's place in the list");

constexpr const ControlLayout& layoutOf(mainControl::Index control) {
    return mainDialogLayout[control];
}

// The other parts of the window, which are not controls.
constexpr LayoutBox statusLine = {55, 626, 450, 14};
// The busy strip takes its height from the dash picture.
constexpr LayoutBox busyStrip = {365, 7, 180, 0};
// The hidden preset list, moved here without being shown.
constexpr LayoutBox presetListPlace = {620, 601, 160, 10};
