// The filter dialog's controls, made from its layout table, by the names the
// dialog and its preview use.
#pragma once

#include <memory>

#include "plugin/dialog/BusyIndicator.h"
#include "skin/SkinFrame.h"

class ImageCheckBox;
class Navigator;
class ParameterSlider;
class PreviewArea;
struct PlugInContext;

struct MainDialogControls {
    ParameterSlider* radiusSlider = nullptr;
    ImageCheckBox* previewCheck = nullptr;
    Navigator* navigator = nullptr;
    ImageCheckBox* zoom100Check = nullptr;
    ImageCheckBox* zoom200Check = nullptr;
    ParameterSlider* detailSlider = nullptr;
    PreviewArea* previewArea = nullptr;
    // not a control: the dialog owns it, and drops it when the dialog ends
    std::unique_ptr<BusyIndicator> busyIndicator;
    int thumbnailWidth = 0;
    int thumbnailHeight = 0;
};

// Makes the dialog's controls on frame in the layout's order, which is their
// place in the frame's list, and then the busy strip. The frame owns the
// controls; the frame's window DC is in place, for loading their pictures.
void createMainDialogControls(FrameContext& frame, PlugInContext& context, MainDialogControls& made);
