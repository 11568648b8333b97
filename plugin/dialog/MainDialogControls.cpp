#include "plugin/dialog/MainDialogControls.h"

#include "plugin/dialog/MainDialogLayout.h"
#include "plugin/dialog/Navigator.h"
#include "plugin/dialog/ParameterSlider.h"
#include "plugin/dialog/PreviewArea.h"
#include "plugin/engine/PixelStore.h"
#include "plugin/host/PlugInContext.h"
#include "skin/BitmapButton.h"
#include "skin/Drawing.h"
#include "skin/ImageCheckBox.h"
#include "skin/LinkLabel.h"

namespace {

ParameterSlider* makeSlider(FrameContext* frame, const ControlLayout& row) {
    return new ParameterSlider(frame, row.picture, boxRect(row.box), row.style, row.valueAt, row.label, row.labelAt,
                               row.statusText, row.command);
}

ImageCheckBox* makeCheckBox(FrameContext* frame, const ControlLayout& row) {
    // the placement's right and bottom hold the size the box erases while hidden
    const RECT placement = {row.box.x, row.box.y, row.box.width, row.box.height};
    return new ImageCheckBox(frame, placement, row.picture, row.labelAt, row.label, uncheckedFrame, checkedPressedFrame,
                             row.statusText, row.command, nullptr);
}

Navigator* makeNavigator(FrameContext* frame, const ControlLayout& row, const PlugInContext& context,
                         const MainDialogControls& made) {
    const RECT thumbnail = {row.box.x, row.box.y, row.box.x + made.thumbnailWidth, row.box.y + made.thumbnailHeight};
    auto* navigator = new Navigator(frame, thumbnail, previewDisplaySize, previewDisplaySize, context.imageWidth,
                                    context.imageHeight, row.statusText);
    navigator->commandId = row.command;
    return navigator;
}

void makeButton(FrameContext* frame, const ControlLayout& row) {
    new BitmapButton(frame, boxRect(row.box), row.picture, row.picture, row.command, row.statusText);
}

void makeLink(FrameContext* frame, const ControlLayout& row) {
    const RECT corner = {row.box.x, row.box.y, row.box.x, row.box.y};
    new LinkLabel(frame, corner, row.label, row.command, row.statusText);
}

PreviewArea* makePreviewArea(FrameContext* frame, const ControlLayout& row, PlugInContext& context) {
    const RECT area = boxRect(row.box);
    const RECT meter = boxRect(layoutOf(mainControl::meterZone).box);
    auto* preview = new PreviewArea(frame, &context, area, meter, row.command);
    // the preview area only shows; it takes no mouse input
    preview->enabled = 0;
    return preview;
}

}  // namespace

void createMainDialogControls(FrameContext& frame, PlugInContext& context, MainDialogControls& made) {
    thumbnailSize(context.imageWidth, context.imageHeight, made.thumbnailWidth, made.thumbnailHeight);
    for (const ControlLayout& row : mainDialogLayout) {
        switch (row.control) {
        case mainControl::radiusSlider:
            made.radiusSlider = makeSlider(&frame, row);
            break;
        case mainControl::previewCheck:
            made.previewCheck = makeCheckBox(&frame, row);
            break;
        case mainControl::navigator:
            made.navigator = makeNavigator(&frame, row, context, made);
            break;
        case mainControl::zoom100Check:
            made.zoom100Check = makeCheckBox(&frame, row);
            break;
        case mainControl::zoom200Check:
            made.zoom200Check = makeCheckBox(&frame, row);
            break;
        case mainControl::detailSlider:
            made.detailSlider = makeSlider(&frame, row);
            // hidden at once, so that its area is erased once
            made.detailSlider->setVisible(false);
            break;
        case mainControl::helpButton:
        case mainControl::meterZone:
        case mainControl::cancelButton:
        case mainControl::applyButton:
            makeButton(&frame, row);
            break;
        case mainControl::homeLink:
            makeLink(&frame, row);
            break;
        case mainControl::previewArea:
            made.previewArea = makePreviewArea(&frame, row, context);
            break;
        case mainControl::count:
            break;
        }
    }
    made.busyIndicator = std::make_unique<BusyIndicator>(&frame, boxRect(busyStrip), busyDashPicture);
}
