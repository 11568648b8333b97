#include "MainDialog.h"

#include "plugin/dialog/BusyIndicator.h"
#include "plugin/dialog/MainDialogRules.h"
#include "plugin/dialog/Navigator.h"
#include "plugin/dialog/ParameterSlider.h"
#include "plugin/dialog/PlugInFolderRecord.h"
#include "plugin/dialog/PreviewArea.h"
#include "plugin/host/DialogOutcome.h"
#include "plugin/host/FilterJob.h"
#include "plugin/host/PlugInContext.h"
#include "plugin/host/RunFilter.h"
#include "plugin/params/HelpFile.h"
#include "plugin/params/PresetList.h"
#include "resources/ProductVersion.h"
#include "skin/BitmapButton.h"
#include "skin/Drawing.h"
#include "skin/ImageCheckBox.h"
#include "skin/LinkLabel.h"

namespace {

constexpr int presetListId = 1033;
constexpr const char* dialogCaption = "Oakhurst Glissade " GLISSADE_VERSION;

enum Command {
    commandApply = 1,
    commandCancel = 2,
    commandUndo = 191,
    commandRedo = 192,
    commandHelp = 215,
    commandHomePage = 1029,
    commandPreviewSwitch = 2300,
    commandZoom100 = 2400,
    commandZoom200 = 2500,
};

// The zoom boxes act as a pair: a click on either flips both.
void flipZoomPartner(ImageCheckBox* clicked, ImageCheckBox* partner) {
    partner->setValue(clicked->getValue() == 0 ? 2 : 0);
    partner->refresh();
}

// The client area becomes exactly 905 x 643 pixels. The window stays in the
// work area of its monitor, so that its caption can always be reached.
void placeWindow(HWND window) {
    RECT outer, client;
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    const int width = (outer.right - outer.left) - (client.right - client.left) + mainDialogWidth;
    const int height = (outer.bottom - outer.top) - (client.bottom - client.top) + mainDialogHeight;
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor))
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &monitor.rcWork, 0);
    int x = 0, y = 0;
    windowOrigin(monitor.rcWork, width, height, x, y);
    MoveWindow(window, x, y, width, height, FALSE);
}

// A loaded preset shows at once once the preview has started; before that the
// first paint shows it anyway.
void showLoadedPreset(PlugInContext& context) {
    PreviewArea* area = context.previewArea;
    if (!area || !area->started)
        return;
    area->recomputePending = 1;
    SkinFrame* frame = dialogFrame(context);
    if (frame && frame->context->window)
        PostMessageA(frame->context->window, WM_PAINT, 0, 0);
}

}  // namespace

MainDialog::MainDialog(PlugInContext& plugIn, HINSTANCE instance, const DialogServices& given)
    : context(plugIn), services(given), frame(&frameContext, instance), link(frame) {
    context.dialog = &link;
    // the installer offers this folder first the next time it runs
    recordPlugInFolder(instance);
}

MainDialog::~MainDialog() {
    delete controls.busyIndicator;
    context.dialog = nullptr;
}

INT_PTR MainDialog::run(HWND owner) {
    return DialogBoxParamA(frameContext.instance, "main", owner, dialogProc, reinterpret_cast<LPARAM>(this));
}

MainDialog* MainDialog::of(HWND window) {
    return reinterpret_cast<MainDialog*>(GetWindowLongPtrA(window, DWLP_USER));
}

INT_PTR CALLBACK MainDialog::dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(window, DWLP_USER, lParam);
        auto* dialog = reinterpret_cast<MainDialog*>(lParam);
        if (dialog)
            dialog->initialise(window);
        else
            EndDialog(window, -1);
        return FALSE;
    }
    MainDialog* dialog = of(window);
    return dialog ? dialog->handleMessage(window, message, wParam, lParam) : FALSE;
}

void MainDialog::endDialog(HWND window, int outcome) {
    EndDialog(window, outcome);
    delete controls.busyIndicator;
    controls.busyIndicator = nullptr;
}

// Every change of a setting is shown at once.
void MainDialog::runPreview(HWND window) {
    FilterJob* job = context.job;
    if (!job)
        return;
    if (runFilter(*job) != resultSuccess) {
        endDialog(window, dialogFailed);
        return;
    }
    job->engine.previewResetPending = 1;
}

void MainDialog::runCommand(HWND window, WPARAM code) {
    FilterJob* job = context.job;
    switch (code) {
    case commandApply:
        SendMessageA(window, WM_COMMAND, IDOK, 0);
        return;
    case commandCancel:
        SendMessageA(window, WM_COMMAND, IDCANCEL, 0);
        return;
    case commandUndo:
    case commandRedo:
        if (job)
            restoreSettings(*job, code == commandRedo);
        return;
    case commandHelp:
        openHelpFile(frameContext.instance, window, services.openWithShell);
        return;
    case commandHomePage:
        services.openWithShell(window, homePageAddress, SW_SHOWMAXIMIZED);
        return;
    case commandPreviewSwitch:
        // switched off, the untouched image shows for one run only
        if (controls.previewCheck->getValue() == 0 && job)
            job->engine.previewResetPending = 0;
        break;
    case commandZoom100:
        flipZoomPartner(controls.zoom100Check, controls.zoom200Check);
        break;
    case commandZoom200:
        flipZoomPartner(controls.zoom200Check, controls.zoom100Check);
        break;
    default:
        break;
    }
    runPreview(window);
}

// Outside the selection the thumbnail fades to the backdrop; transparent
// parts show a checkerboard.
void MainDialog::fillThumbnail() {
    const FilterRecord* record = context.filterRecord;
    if (!record || !record->inData)
        return;
    const auto* pixels = static_cast<const uint8_t*>(record->inData);
    const auto* mask = record->haveMask ? static_cast<const uint8_t*>(record->maskData) : nullptr;
    const int width = context.imageWidth, height = context.imageHeight;
    const int planes = context.planes;
    for (int r = 0; r < controls.thumbnailHeight; ++r) {
        const int sy = height * r / controls.thumbnailHeight;
        for (int c = 0; c < controls.thumbnailWidth; ++c) {
            const int sx = c * width / controls.thumbnailWidth;
            const uint8_t* pixel = pixels + static_cast<ptrdiff_t>(sy) * record->inRowBytes + sx * planes;
            const int selected = mask ? mask[static_cast<ptrdiff_t>(sy) * record->maskRowBytes + sx] : 255;
            uint8_t colour[3];
            thumbnailColour(pixel, planes == 4 ? pixel[3] : 255, selected, r, c, colour);
            controls.navigator->setPixel(colour[0], colour[1], colour[2], r, c);
        }
    }
}

void MainDialog::createParameterControls() {
    FrameContext* owner = &frameContext;
    controls.radiusSlider = new ParameterSlider(owner, 121, rectFromSize(625, 421, 100, 0), sliderGroove,
                                                0x80468014, "Smoothing", 0x800a8014, "Smoothing Radius", 2000);
    controls.previewCheck = new ImageCheckBox(owner, RECT{767, 414, 10, 10}, 128, 0x80158000, "Preview", 0, 3,
                                              "Preview", commandPreviewSwitch, nullptr);
    thumbnailSize(context.imageWidth, context.imageHeight, controls.thumbnailWidth, controls.thumbnailHeight);
    controls.navigator = new Navigator(owner,
                                       RECT{625, 71, 625 + controls.thumbnailWidth, 71 + controls.thumbnailHeight},
                                       600, 600, context.imageWidth, context.imageHeight, "Navigator Window");
    controls.zoom100Check = new ImageCheckBox(owner, RECT{625, 291, 10, 10}, 128, 0x80108000, "100%", 0, 3,
                                              nullptr, commandZoom100, nullptr);
    controls.zoom200Check = new ImageCheckBox(owner, RECT{685, 291, 10, 10}, 128, 0x80108000, "200%", 0, 3,
                                              nullptr, commandZoom200, nullptr);
    controls.detailSlider = new ParameterSlider(owner, 121, rectFromSize(625, 391, 100, 0),
                                                sliderGroove | sliderCentred, 0x80468014, "Details", 0x800a8014,
                                                "Details", 2000);
    controls.detailSlider->setVisible(false);
    new BitmapButton(owner, rectFromSize(848, 4, 0, 0), 215, 215, commandHelp, "Help/Tutorial");
}

void MainDialog::createOtherControls() {
    FrameContext* owner = &frameContext;
    new BitmapButton(owner, rectFromSize(5, 625, 30, 15), 0, 0, 0,
                     "Performance Meter (drawing time in milliseconds)");
    new BitmapButton(owner, rectFromSize(847, 594, 30, 30), 235, 235, commandCancel, "Cancel the filter");
    new BitmapButton(owner, rectFromSize(799, 594, 30, 30), 202, 202, commandApply, "Apply the filter");
    new LinkLabel(owner, RECT{697, 8, 0, 0}, homePageText, commandHomePage, "Visit Oakhurst Plugins Home Page");
    controls.previewArea =
        new PreviewArea(owner, &context, RECT{5, 21, 605, 621}, rectFromSize(5, 625, 30, 15), 2001);
    // the preview area only shows; it takes no mouse input
    controls.previewArea->enabled = 0;
}

void MainDialog::initialise(HWND window) {
    SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)));
    frameContext.windowDC = GetDC(window);
    const int screenWidth = GetDeviceCaps(frameContext.windowDC, HORZRES);
    const int screenHeight = GetDeviceCaps(frameContext.windowDC, VERTRES);
    const RECT status = rectFromSize(55, 626, 450, 14);
    frame.attach(window, 117, 120, &status);

    createParameterControls();
    fillThumbnail();
    createOtherControls();
    controls.busyIndicator = new BusyIndicator(&frameContext, &context, rectFromSize(365, 7, 180, 0), 130);
    SetWindowPos(GetDlgItem(window, presetListId), nullptr, 620, 601, 160, 10, SWP_NOZORDER | SWP_NOREDRAW);
    char warning[160];
    if (screenWarning(screenWidth, screenHeight, warning, sizeof warning))
        services.messageBox(window, warning, "Warning!", MB_OK | MB_ICONWARNING);
    placeWindow(window);
    presets = std::make_unique<PresetList>(context, frameContext, window, presetListId, showLoadedPreset);
    presets->open();

    ReleaseDC(window, frameContext.windowDC);
    frameContext.windowDC = nullptr;
    SetWindowTextA(window, dialogCaption);
    // without its display buffer the dialog could show nothing
    if (controls.previewArea->failed)
        endDialog(window, dialogFailed);
}

void MainDialog::paint() {
    // the meter of a paint reports only a run made during it
    if (controls.previewArea)
        controls.previewArea->startTick = 0;
    frame.beginPaint();
    frame.paintAll();
    frame.endPaint();
}

INT_PTR MainDialog::handleCommand(HWND window, WPARAM wParam) {
    switch (LOWORD(wParam)) {
    case IDOK:
        endDialog(window, dialogApplied);
        return TRUE;
    case IDCANCEL:
        endDialog(window, dialogCancelled);
        return TRUE;
    case presetListId:
        if (HIWORD(wParam) == CBN_SELCHANGE && presets) {
            const LRESULT selection = SendDlgItemMessageA(window, presetListId, CB_GETCURSEL, 0, 0);
            presets->select(static_cast<int>(selection));
        }
        return TRUE;
    default:
        return FALSE;
    }
}

INT_PTR MainDialog::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= WM_MOUSEFIRST && message <= WM_MBUTTONDBLCLK && frame.routeMouse(window, message, wParam, lParam))
        return TRUE;
    switch (message) {
    case WM_PAINT:
        paint();
        return TRUE;
    case WM_HELP:
        SendMessageA(window, WM_SKIN_COMMAND, commandHelp, 0);
        return TRUE;
    case WM_COMMAND:
        return handleCommand(window, wParam);
    case WM_TIMER:
        if (controls.busyIndicator)
            controls.busyIndicator->advance(-1);
        KillTimer(window, busyTimerId);
        return TRUE;
    case WM_XBUTTONUP:
        if (HIWORD(wParam) == XBUTTON1)
            SendMessageA(window, WM_SKIN_COMMAND, commandUndo, 0);
        else if (HIWORD(wParam) == XBUTTON2)
            SendMessageA(window, WM_SKIN_COMMAND, commandRedo, 0);
        return TRUE;
    case WM_SKIN_COMMAND:
        runCommand(window, wParam);
        return TRUE;
    default:
        return FALSE;
    }
}
