/*
 * Runs the filter's skinned main dialog over the host's window and turns the commands its controls
 * post into preview runs and outcomes. The constructor lends the frame-and-controls link to the
 * shared plug-in context, and the destructor takes it back. When the window initialises, it makes
 * the controls from the layout, fills the navigator's thumbnail from the host's input pixels,
 * places the window and opens the preset list. A skin command either is forwarded to Apply,
 * Cancel, undo, redo, help or the home page, or adjusts the checks and then runs the filter again
 * for the preview. A failed run ends the dialog with dialogFailed.
 */
#include "MainDialog.h"

#include "plugin/dialog/MainDialogRules.h"
#include "plugin/dialog/Navigator.h"
#include "plugin/dialog/PlugInFolderRecord.h"
#include "plugin/dialog/PreviewArea.h"
#include "plugin/host/DialogOutcome.h"
#include "plugin/host/FilterJob.h"
#include "plugin/host/PlugInContext.h"
#include "plugin/host/RunFilter.h"
#include "plugin/params/HelpFile.h"
#include "plugin/params/PresetList.h"
#include "resources/ProductVersion.h"
#include "skin/Control.h"
#include "skin/Drawing.h"
#include "skin/ImageCheckBox.h"

namespace {

constexpr int presetListId = 1033;
constexpr const char* mainDialogTemplate = "main";
constexpr const char* dialogCaption = "Oakhurst Glissade " GLISSADE_VERSION;

// The zoom boxes act as a pair: a click on either flips both.
void flipZoomPartner(const ImageCheckBox* clicked, ImageCheckBox* partner) {
    // The partner takes the opposite of the clicked box's state as it reads now, and refresh
    // repaints it.
    partner->setChecked(!clicked->checked());
    partner->refresh();
}

// The client area becomes exactly 905 x 643 pixels. The window stays in the
// work area of its monitor, so that its caption can always be reached.
void placeWindow(HWND window) {
    RECT outer, client;
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    // Outer size minus client size is the caption and border; for example, an outer width of 300
    // around a client width of 284 gives 16, so the width becomes 16 + 905 = 921.
    const int width = (outer.right - outer.left) - (client.right - client.left) + mainDialogWidth;
    const int height = (outer.bottom - outer.top) - (client.bottom - client.top) + mainDialogHeight;
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    // When the monitor cannot be queried, the primary monitor's work area from
    // SystemParametersInfo is used instead.
    if (!GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor))
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &monitor.rcWork, 0);
    int x = 0, y = 0;
    windowOrigin(monitor.rcWork, width, height, x, y);
    // Moved and resized without an immediate repaint.
    MoveWindow(window, x, y, width, height, FALSE);
}

}  // namespace

// The link is registered as context.dialog at once, so the core can reach the frame and the
// controls for as long as the dialog lives.
MainDialog::MainDialog(PlugInContext& plugIn, HINSTANCE instance, const DialogServices& given)
    : SkinDialog(instance), context(plugIn), services(given), link(frame, controls) {
    context.dialog = &link;
    // the installer offers this folder first the next time it runs
    recordPlugInFolder(instance);
}

MainDialog::~MainDialog() {
    // Cleared so that the context keeps no pointer to a link that is about to be destroyed.
    context.dialog = nullptr;
}

INT_PTR MainDialog::run(HWND owner) {
    // The result is the outcome passed to EndDialog, or 0 or -1 when the dialog could not be
    // opened.
    return runModal(mainDialogTemplate, owner);
}

void MainDialog::endDialog(HWND window, int outcome) {
    // EndDialog only marks the modal loop to finish, so the busy indicator is dropped here while
    // the window still exists.
    EndDialog(window, outcome);
    controls.busyIndicator.reset();
}

// Every change of a setting is shown at once.
void MainDialog::runPreview(HWND window) {
    FilterJob* job = context.job;
    if (!job)
        return;
    // A failed run closes the dialog with dialogFailed, which the dialog step reports as out of
    // memory.
    if (runFilter(*job) != resultSuccess) {
        endDialog(window, dialogFailed);
        return;
    }
    // Set after each successful run; turning the preview switch off clears it.
    job->engine.previewResetPending = 1;
}

void MainDialog::onSkinCommand(HWND window, WPARAM command) {
    FilterJob* job = context.job;
    switch (command) {
    case commandApply:
        // Sent as IDOK, so Apply takes the same path through onCommand as the Enter key.
        SendMessageA(window, WM_COMMAND, IDOK, 0);
        return;
    case commandCancel:
        SendMessageA(window, WM_COMMAND, IDCANCEL, 0);
        return;
    case commandUndo:
    case commandRedo:
        // Without a job there are no settings to restore; the second argument chooses redo over
        // undo.
        if (job)
            link.restoreSettings(*job, command == commandRedo);
        return;
    case commandHelp:
        openHelpFile(frameContext.instance, window, services.openWithShell);
        return;
    case commandHomePage:
        services.openWithShell(window, homePageAddress, SW_SHOWMAXIMIZED);
        return;
    case commandPreviewSwitch:
        // switched off, the untouched image shows for one run only
        if (!controls.previewCheck->checked() && job)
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
    // Every command not handled above, commandSettingChanged included, reaches the preview run.
    runPreview(window);
}

// Outside the selection the thumbnail fades to the backdrop; transparent
// parts show a checkerboard.
void MainDialog::fillThumbnail() {
    // Nothing is drawn until the host has supplied input pixels.
    const FilterRecord* record = context.filterRecord;
    if (!record || !record->inData)
        return;
    const auto* pixels = static_cast<const uint8_t*>(record->inData);
    const auto* mask = record->haveMask ? static_cast<const uint8_t*>(record->maskData) : nullptr;
    const int width = context.imageWidth, height = context.imageHeight;
    const int planes = context.planes;
    for (int r = 0; r < controls.thumbnailHeight; ++r) {
        // Nearest-sample scaling: for an image 1200 high and a thumbnail 150 high, row 10 reads
        // source row 1200 * 10 / 150 = 80.
        const int sy = height * r / controls.thumbnailHeight;
        for (int c = 0; c < controls.thumbnailWidth; ++c) {
            const int sx = c * width / controls.thumbnailWidth;
            // Rows lie inRowBytes apart and pixels planes bytes apart; the first three bytes are
            // taken as red, green and blue.
            const uint8_t* pixel = pixels + static_cast<ptrdiff_t>(sy) * record->inRowBytes + sx * planes;
            // Without a mask the whole image counts as selected (255).
            const int selected = mask ? mask[static_cast<ptrdiff_t>(sy) * record->maskRowBytes + sx] : 255;
            uint8_t colour[3];
            // Only a four-plane image supplies a fourth byte as alpha; every other image is
            // treated as opaque.
            thumbnailColour(pixel, planes == 4 ? pixel[3] : 255, selected, r, c, colour);
            controls.navigator->setPixel(colour[0], colour[1], colour[2], r, c);
        }
    }
}

void MainDialog::initialise(HWND window) {
    SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)));
    // The window DC is held only during initialisation, so the controls can load their pictures
    // with it.
    frameContext.windowDC = GetDC(window);
    const int screenWidth = GetDeviceCaps(frameContext.windowDC, HORZRES);
    const int screenHeight = GetDeviceCaps(frameContext.windowDC, VERTRES);
    const RECT status = boxRect(statusLine);
    // The frame gets the background, the link cursor and the status line's box before any control
    // is made on it.
    frame.attach(window, backgroundPicture, linkCursorId, &status);

    createMainDialogControls(frameContext, context, controls);
    // This needs the navigator made just above, since it writes into the navigator's pixels.
    fillThumbnail();
    // The preset list from the dialog template is moved and resized without a redraw.
    SetWindowPos(GetDlgItem(window, presetListId), nullptr, presetListPlace.x, presetListPlace.y, presetListPlace.width,
                 presetListPlace.height, SWP_NOZORDER | SWP_NOREDRAW);
    char warning[160];
    if (screenWarning(screenWidth, screenHeight, warning, sizeof warning))
        services.messageBox(window, warning, "Warning!", MB_OK | MB_ICONWARNING);
    placeWindow(window);
    // The callback has the controls show the settings whenever PresetList calls it with the
    // context.
    presets = std::make_unique<PresetList>(context, frameContext, window, presetListId,
                                           [this](PlugInContext&) { link.showNewSettings(); });
    presets->open();

    // Released here, and the stored handle is cleared so that nothing later uses it.
    ReleaseDC(window, frameContext.windowDC);
    frameContext.windowDC = nullptr;
    SetWindowTextA(window, dialogCaption);
    // without its display buffer the dialog could show nothing
    if (controls.previewArea->failed)
        endDialog(window, dialogFailed);
}

void MainDialog::beforePaint() {
    // the meter of a paint reports only a run made during it
    if (controls.previewArea)
        controls.previewArea->startTick = 0;
}

INT_PTR MainDialog::onCommand(HWND window, WPARAM wParam) {
    switch (LOWORD(wParam)) {
    case IDOK:
        endDialog(window, dialogApplied);
        return TRUE;
    case IDCANCEL:
        endDialog(window, dialogCancelled);
        return TRUE;
    case presetListId:
        // Only a change of selection counts; CB_GETCURSEL gives -1 when nothing is selected, and
        // that value reaches select unchanged.
        if (HIWORD(wParam) == CBN_SELCHANGE && presets) {
            const LRESULT selection = SendDlgItemMessageA(window, presetListId, CB_GETCURSEL, 0, 0);
            presets->select(static_cast<int>(selection));
        }
        return TRUE;
    default:
        return FALSE;
    }
}

INT_PTR MainDialog::onMessage(HWND window, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_HELP:
        SendMessageA(window, WM_SKIN_COMMAND, commandHelp, 0);
        return TRUE;
    case WM_TIMER:
        // The timer is killed after a single tick, so each tick moves the indicator one step back.
        if (controls.busyIndicator)
            controls.busyIndicator->advance(-1);
        KillTimer(window, busyTimerId);
        return TRUE;
    case WM_XBUTTONUP:
        // The mouse's back button (XBUTTON1) means undo and the forward button (XBUTTON2) means
        // redo, both routed through the skin-command path.
        if (HIWORD(wParam) == XBUTTON1)
            SendMessageA(window, WM_SKIN_COMMAND, commandUndo, 0);
        else if (HIWORD(wParam) == XBUTTON2)
            SendMessageA(window, WM_SKIN_COMMAND, commandRedo, 0);
        return TRUE;
    default:
        return FALSE;
    }
}
