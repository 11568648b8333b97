#include "MainDialog.h"

#include "plugin/dialog/BusyIndicator.h"
#include "plugin/dialog/DialogLinks.h"
#include "plugin/dialog/MainDialogRules.h"
#include "plugin/dialog/Navigator.h"
#include "plugin/dialog/ParameterSlider.h"
#include "plugin/dialog/PreviewArea.h"
#include "plugin/host/DialogOutcome.h"
#include "plugin/host/FilterJob.h"
#include "plugin/host/HostInstance.h"
#include "plugin/host/PlugInContext.h"
#include "plugin/host/PlugInState.h"
#include "plugin/host/RunFilter.h"
#include "plugin/params/HelpFile.h"
#include "plugin/params/PresetStore.h"
#include "resources/ProductVersion.h"
#include "skin/BitmapButton.h"
#include "skin/Drawing.h"
#include "skin/ImageCheckBox.h"
#include "skin/LinkLabel.h"
#include "skin/ShellOpen.h"

FrameContext mainFrameContext;
MainDialogControls mainDialog;
const char* homePageAddress = "https://www.oakhurst.example/glissade/";
const char* homePageText = "www.oakhurst.example";
int(WINAPI* dialogMessageBox)(HWND, const char*, const char*, UINT) = MessageBoxA;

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

PlugInContext* dialogContext() {
    return mainFrameContext.plugIn;
}

void endDialog(HWND window, DialogOutcome outcome) {
    EndDialog(window, outcome);
    delete mainDialog.busyIndicator;
    mainDialog.busyIndicator = nullptr;
}

// Every change of a setting is shown at once.
void runPreview(HWND window) {
    FilterJob* job = plugInState.currentJob;
    if (!job)
        return;
    if (runFilter(*job) != resultSuccess) {
        endDialog(window, dialogFailed);
        return;
    }
    engineState.previewResetPending = 1;
}

// The zoom boxes act as a pair: a click on either flips both.
void flipZoomPartner(ImageCheckBox* clicked, ImageCheckBox* partner) {
    partner->setValue(clicked->getValue() == 0 ? 2 : 0);
    partner->refresh();
}

void runCommand(HWND window, WPARAM code) {
    FilterJob* job = plugInState.currentJob;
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
        openHelpFile(hostInstance, window);
        return;
    case commandHomePage:
        openWithShell(window, homePageAddress, SW_SHOWMAXIMIZED);
        return;
    case commandPreviewSwitch:
        // switched off, the untouched image shows for one run only
        if (mainDialog.previewCheck->getValue() == 0)
            engineState.previewResetPending = 0;
        break;
    case commandZoom100:
        flipZoomPartner(mainDialog.zoom100Check, mainDialog.zoom200Check);
        break;
    case commandZoom200:
        flipZoomPartner(mainDialog.zoom200Check, mainDialog.zoom100Check);
        break;
    default:
        break;
    }
    runPreview(window);
}

// Outside the selection the thumbnail fades to the backdrop; transparent
// parts show a checkerboard.
void fillThumbnail() {
    const PlugInContext* context = dialogContext();
    const FilterRecord* record = context ? context->filterRecord : nullptr;
    if (!record || !record->inData)
        return;
    const auto* pixels = static_cast<const uint8_t*>(record->inData);
    const auto* mask = record->haveMask ? static_cast<const uint8_t*>(record->maskData) : nullptr;
    const int width = plugInState.imageWidth, height = plugInState.imageHeight;
    const int planes = context->planes;
    for (int r = 0; r < mainDialog.thumbnailHeight; ++r) {
        const int sy = height * r / mainDialog.thumbnailHeight;
        for (int c = 0; c < mainDialog.thumbnailWidth; ++c) {
            const int sx = c * width / mainDialog.thumbnailWidth;
            const uint8_t* pixel = pixels + static_cast<ptrdiff_t>(sy) * record->inRowBytes + sx * planes;
            const int selected = mask ? mask[static_cast<ptrdiff_t>(sy) * record->maskRowBytes + sx] : 255;
            uint8_t colour[3];
            thumbnailColour(pixel, planes == 4 ? pixel[3] : 255, selected, r, c, colour);
            mainDialog.navigator->setPixel(colour[0], colour[1], colour[2], r, c);
        }
    }
}

void createParameterControls(FrameContext* frame) {
    mainDialog.radiusSlider = new ParameterSlider(frame, 121, rectFromSize(625, 421, 100, 0), sliderGroove,
                                                  0x80468014, "Smoothing", 0x800a8014, "Smoothing Radius", 2000);
    mainDialog.previewCheck = new ImageCheckBox(frame, RECT{767, 414, 10, 10}, 128, 0x80158000, "Preview", 0, 3,
                                                "Preview", commandPreviewSwitch, nullptr);
    thumbnailSize(plugInState.imageWidth, plugInState.imageHeight, mainDialog.thumbnailWidth,
                  mainDialog.thumbnailHeight);
    mainDialog.navigator = new Navigator(frame,
                                         RECT{625, 71, 625 + mainDialog.thumbnailWidth,
                                              71 + mainDialog.thumbnailHeight},
                                         600, 600, plugInState.imageWidth, plugInState.imageHeight,
                                         "Navigator Window");
    mainDialog.zoom100Check = new ImageCheckBox(frame, RECT{625, 291, 10, 10}, 128, 0x80108000, "100%", 0, 3,
                                                nullptr, commandZoom100, nullptr);
    mainDialog.zoom200Check = new ImageCheckBox(frame, RECT{685, 291, 10, 10}, 128, 0x80108000, "200%", 0, 3,
                                                nullptr, commandZoom200, nullptr);
    mainDialog.detailSlider = new ParameterSlider(frame, 121, rectFromSize(625, 391, 100, 0),
                                                  sliderGroove | sliderCentred, 0x80468014, "Details",
                                                  0x800a8014, "Details", 2000);
    mainDialog.detailSlider->setVisible(false);
    new BitmapButton(frame, rectFromSize(848, 4, 0, 0), 215, 215, commandHelp, "Help/Tutorial");
}

void createOtherControls(FrameContext* frame) {
    new BitmapButton(frame, rectFromSize(5, 625, 30, 15), 0, 0, 0,
                     "Performance Meter (drawing time in milliseconds)");
    new BitmapButton(frame, rectFromSize(847, 594, 30, 30), 235, 235, commandCancel, "Cancel the filter");
    new BitmapButton(frame, rectFromSize(799, 594, 30, 30), 202, 202, commandApply, "Apply the filter");
    new LinkLabel(frame, RECT{697, 8, 0, 0}, homePageText, commandHomePage, "Visit Oakhurst Plugins Home Page");
    mainDialog.previewArea = new PreviewArea(frame, RECT{5, 21, 605, 621}, rectFromSize(5, 625, 30, 15), 2001);
    // the preview area only shows; it takes no mouse input
    mainDialog.previewArea->enabled = 0;
}

void warnAboutSmallScreen(HWND window, int screenWidth, int screenHeight) {
    char text[160];
    if (screenWarning(screenWidth, screenHeight, text, sizeof text))
        dialogMessageBox(window, text, "Warning!", MB_OK | MB_ICONWARNING);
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
    if (mainFrameContext.window)
        PostMessageA(mainFrameContext.window, WM_PAINT, 0, 0);
}

void initialise(HWND window) {
    SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)));
    SkinFrame* frame = plugInState.frame;
    mainDialog = MainDialogControls{};
    installDialogLinks(*frame);
    presetLoadedHook = showLoadedPreset;
    mainFrameContext.windowDC = GetDC(window);
    const int screenWidth = GetDeviceCaps(mainFrameContext.windowDC, HORZRES);
    const int screenHeight = GetDeviceCaps(mainFrameContext.windowDC, VERTRES);
    const RECT status = rectFromSize(55, 626, 450, 14);
    frame->attach(window, 117, 120, &status);

    createParameterControls(&mainFrameContext);
    fillThumbnail();
    createOtherControls(&mainFrameContext);
    mainDialog.busyIndicator = new BusyIndicator(&mainFrameContext, rectFromSize(365, 7, 180, 0), 130);
    SetWindowPos(GetDlgItem(window, presetListId), nullptr, 620, 601, 160, 10, SWP_NOZORDER | SWP_NOREDRAW);
    warnAboutSmallScreen(window, screenWidth, screenHeight);
    placeWindow(window);
    fillPresetList(*frame, presetListId);

    ReleaseDC(window, mainFrameContext.windowDC);
    mainFrameContext.windowDC = nullptr;
    SetWindowTextA(window, dialogCaption);
    // without its display buffer the dialog could show nothing
    if (mainDialog.previewArea->failed)
        endDialog(window, dialogFailed);
}

void paint() {
    SkinFrame* frame = plugInState.frame;
    frame->beginPaint();
    frame->paintAll();
    frame->endPaint();
}

INT_PTR handleCommand(HWND window, WPARAM wParam) {
    switch (LOWORD(wParam)) {
    case IDOK:
        endDialog(window, dialogApplied);
        return TRUE;
    case IDCANCEL:
        endDialog(window, dialogCancelled);
        return TRUE;
    case presetListId:
        if (HIWORD(wParam) == CBN_SELCHANGE && dialogContext()) {
            const LRESULT selection = SendDlgItemMessageA(window, presetListId, CB_GETCURSEL, 0, 0);
            selectPreset(*dialogContext(), static_cast<int>(selection));
        }
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

INT_PTR CALLBACK mainDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    SkinFrame* frame = plugInState.frame;
    if (frame && message >= WM_MOUSEFIRST && message <= WM_MBUTTONDBLCLK &&
        frame->routeMouse(window, message, wParam, lParam))
        return TRUE;
    switch (message) {
    case WM_INITDIALOG:
        if (frame)
            initialise(window);
        else
            EndDialog(window, -1);
        return FALSE;
    case WM_PAINT:
        paint();
        return TRUE;
    case WM_HELP:
        SendMessageA(window, WM_SKIN_COMMAND, commandHelp, 0);
        return TRUE;
    case WM_COMMAND:
        return handleCommand(window, wParam);
    case WM_TIMER:
        if (mainDialog.busyIndicator)
            mainDialog.busyIndicator->advance(-1);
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
