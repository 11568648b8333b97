/*
 * Builds the main dialog's controls by walking the layout table once, making each row's control on
 * the shared frame. It keeps pointers to the controls that the dialog and the preview address
 * later. The thumbnail size is worked out from the image first, because the navigator's rectangle
 * is read from made. Buttons and the link are made and not kept; sliders, check boxes, the
 * navigator and the preview area are remembered in made. The busy strip is made last and is owned
 * by made.
 */
#include "plugin/dialog/MainDialogControls.h"

#include "plugin/dialog/MainDialogLayout.h"
#include "plugin/dialog/Navigator.h"
#include "plugin/dialog/ParameterSlider.h"
#include "plugin/dialog/PreviewArea.h"
#include "engine/Smoothing.h"
#include "plugin/host/PlugInContext.h"
#include "skin/BitmapButton.h"
#include "skin/Drawing.h"
#include "skin/ImageCheckBox.h"
#include "skin/LinkLabel.h"

namespace {

ParameterSlider* makeSlider(FrameContext* frame, const ControlLayout& row) {
    ParameterSlider::CreateArgs args;
    // The row's box becomes the groove rectangle; only its width matters to the slider.
    args.groove = boxRect(row.box);
    args.knobId = row.picture;
    args.style = row.style;
    args.valueOffset = row.valueAt;
    args.label = row.label;
    args.labelOffset = row.labelAt;
    args.statusText = row.statusText;
    args.commandId = row.command;
    return new ParameterSlider(frame, args);
}

ImageCheckBox* makeCheckBox(FrameContext* frame, const ControlLayout& row) {
    ImageCheckBox::CreateArgs args;
    args.rect = boxRect(row.box);
    args.stripId = row.picture;
    args.labelOffset = row.labelAt;
    args.label = row.label;
    args.statusText = row.statusText;
    args.commandId = row.command;
    return new ImageCheckBox(frame, args);
}

Navigator* makeNavigator(FrameContext* frame, const ControlLayout& row, const PlugInContext& context,
                         const MainDialogControls& made) {
    Navigator::CreateArgs args;
    // The size comes from made, filled by thumbnailSize before the loop, and not from the row,
    // whose size is 0 x 0.
    args.rect = rectFromSize(row.box.x, row.box.y, made.thumbnailWidth, made.thumbnailHeight);
    // The preview's displayed side, used for both axes, sets the navigator's 100% frame against
    // the source size.
    args.previewWidth = previewDisplaySize;
    args.previewHeight = previewDisplaySize;
    args.sourceWidth = context.imageWidth;
    args.sourceHeight = context.imageHeight;
    args.statusText = row.statusText;
    args.commandId = row.command;
    return new Navigator(frame, args);
}

void makeButton(FrameContext* frame, const ControlLayout& row) {
    BitmapButton::CreateArgs args;
    args.rect = boxRect(row.box);
    args.normalId = row.picture;
    args.commandId = row.command;
    args.statusText = row.statusText;
    // The pointer is not kept: the dialog never addresses the buttons again.
    new BitmapButton(frame, args);
}

void makeLink(FrameContext* frame, const ControlLayout& row) {
    LinkLabel::CreateArgs args;
    args.topLeft = POINT{row.box.x, row.box.y};
    args.text = row.label;
    args.commandId = row.command;
    args.statusText = row.statusText;
    new LinkLabel(frame, args);
}

PreviewArea* makePreviewArea(FrameContext* frame, const ControlLayout& row, PlugInContext& context) {
    PreviewArea::CreateArgs args;
    args.plugIn = &context;
    args.area = boxRect(row.box);
    // The meter's box is taken from the meter zone's row, so the zone's status text and the meter
    // the preview draws cover the same box.
    args.meter = boxRect(layoutOf(mainControl::meterZone).box);
    args.commandId = row.command;
    auto* preview = new PreviewArea(frame, args);
    // the preview area only shows; it takes no mouse input
    preview->enabled = 0;
    return preview;
}

}  // namespace

void createMainDialogControls(FrameContext& frame, PlugInContext& context, MainDialogControls& made) {
    // This must come first, because makeNavigator reads the thumbnail size from made.
    thumbnailSize(context.imageWidth, context.imageHeight, made.thumbnailWidth, made.thumbnailHeight);
    // The rows stand in list order, checked at compile time, so the controls join the frame in
    // mainControl order, which the parameter indices depend on.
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
        // The meter zone is made as a button with noPicture and noCommand.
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
        // count is not a row; it is listed so the switch covers every enumerator.
        case mainControl::count:
            break;
        }
    }
    made.busyIndicator = std::make_unique<BusyIndicator>(&frame, boxRect(busyStrip), busyDashPicture);
}
