// The filter's main dialog: the 905 x 643 skinned window with the preview,
// the navigator, the radius slider, Apply and Cancel. The entry point opens it
// once per invocation; it ends with a DialogOutcome.
#pragma once

#include <windows.h>

#include "skin/SkinFrame.h"

class BusyIndicator;
class ImageCheckBox;
class Navigator;
class ParameterSlider;
class PreviewArea;

// The record the main dialog's controls point to; it serves every opening.
extern FrameContext mainFrameContext;

// Where the home page link leads, and what it shows.
extern const char* homePageAddress;
extern const char* homePageText;

// The dialog's controls, by the names the dialog uses; owned by the frame.
struct MainDialogControls {
    ParameterSlider* radiusSlider = nullptr;
    ImageCheckBox* previewCheck = nullptr;
    Navigator* navigator = nullptr;
    ImageCheckBox* zoom100Check = nullptr;
    ImageCheckBox* zoom200Check = nullptr;
    ParameterSlider* detailSlider = nullptr;
    PreviewArea* previewArea = nullptr;
    BusyIndicator* busyIndicator = nullptr;  // owned by the dialog
    int thumbnailWidth = 0;
    int thumbnailHeight = 0;
};

extern MainDialogControls mainDialog;

// Shows a message box; tests replace it to answer without a user.
extern int(WINAPI* dialogMessageBox)(HWND owner, const char* text, const char* caption, UINT type);

INT_PTR CALLBACK mainDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
