/*
 * Runs the installer window as a SkinDialog: initialise builds the skinned frame, takes the
 * window's size from the background picture, creates the corner buttons, link, picture and
 * component box, finds the host folders and fills the folder list, then sizes the window. Skinned
 * controls report through onSkinCommand, which resends exit and install as IDCANCEL and IDOK so
 * that onCommand handles both kinds of input. installed selects what paintOver draws and what IDOK
 * does.
 */
#include "installer/InstallerDialog.h"

#include <cstring>

#include "installer/FolderList.h"
#include "installer/HostFolders.h"
#include "installer/InstallerPages.h"
#include "installer/InstallerSettings.h"
#include "skin/BitmapButton.h"
#include "skin/Drawing.h"
#include "skin/ImageCheckBox.h"
#include "skin/LinkLabel.h"
#include "skin/ShellOpen.h"

namespace {

// The size of the background picture, as the template does not know it.
constexpr int fallbackWidth = 500;
// Used when the background is missing or reports a zero width or height.
constexpr int fallbackHeight = 292;

// The buttons stand at the background's lower right corner, this far left and up from it.
struct CornerButton {
    // Slot in InstallerState::controls that receives the button.
    InstallerSlot slot;
    int fromRight, fromBottom;
    unsigned picture;
    int command;
    const char* statusText;
};
// With a 500 x 292 background the cancel button stands at (437, 271), the install button at (375,
// 271).
constexpr CornerButton cornerButtons[] = {
    {cancelSlot, 63, 21, cancelBitmap, exitCommand, "Click to exit"},
    {installSlot, 125, 21, installBitmap, installCommand, "Click to begin the installation"},
    {finishSlot, 65, 21, finishBitmap, exitCommand, "Click to finish the installation"},
};
constexpr POINT linkPlace = {300, 20};
constexpr POINT picturePlace = {6, 6};
// The picture never posts: it is never enabled.
constexpr int pictureCommand = 1;
// the area the box erases while hidden
constexpr RECT componentPlace = {290, 100, 490, 114};
// The component box's label starts 20 to the right of the box.
constexpr LabelOffset componentLabelAt = labelOffset(20, 0);
// The status line's first place, before it moves under the folder list.
constexpr RECT firstStatusLine = {0, 0, 100, 20};
// Status text is white, against the background picture.
constexpr COLORREF statusTextColour = RGB(255, 255, 255);

// A button that takes its picture's size, at point.
BitmapButton* pictureButton(FrameContext* frame, POINT point, uint32_t picture, int command, const char* statusText) {
    BitmapButton::CreateArgs args;
    // An empty rectangle at point; the button takes its size from the picture.
    args.rect = RECT{point.x, point.y, point.x, point.y};
    args.normalId = picture;
    args.commandId = command;
    args.statusText = statusText;
    return new BitmapButton(frame, args);
}

// installer.width and installer.height must already be set, as every corner button is placed from
// them.
void createControls(InstallerState& installer) {
    FrameContext* frame = &installer.frameContext;
    Control** slot = installer.controls;
    for (const CornerButton& button : cornerButtons) {
        const POINT place = {installer.width - button.fromRight, installer.height - button.fromBottom};
        slot[button.slot] = pictureButton(frame, place, button.picture, button.command, button.statusText);
    }
    // The finish button starts hidden, leaving cancel and install in view.
    slot[finishSlot]->setVisible(false);

    LinkLabel::CreateArgs link;
    link.topLeft = linkPlace;
    link.text = makerWebAddress;
    link.commandId = linkCommand;
    link.statusText = "Visit Oakhurst Plugins Home Page";
    slot[linkSlot] = new LinkLabel(frame, link);

    // Drawn straight onto the background, disabled and hidden, so it takes no clicks and
    // pictureCommand is never sent.
    BitmapButton* picture = pictureButton(frame, picturePlace, pictureBitmap, pictureCommand, "");
    picture->directDraw = 1;
    picture->enabled = 0;
    picture->visible = 0;
    slot[pictureSlot] = picture;

    ImageCheckBox::CreateArgs box;
    box.rect = componentPlace;
    box.stripId = checkStripBitmap;
    box.labelOffset = componentLabelAt;
    box.label = "Glissade plug-in";
    box.statusText = "Select to install Glissade filter";
    box.commandId = componentCommand;
    box.componentName = "Glissade";
    auto* component = new ImageCheckBox(frame, box);
    // The component starts checked, so by default it is installed.
    component->setChecked(true);
    slot[firstComponentSlot] = component;
}

void fillBrowseRequest(InstallerState& installer, HWND window) {
    // Zeroed first, so every field not set below keeps its default.
    installer.browseRequest = BROWSEINFOA{};
    installer.browseRequest.hwndOwner = window;
    installer.browseRequest.pszDisplayName = installer.browsePath;
    installer.browseRequest.lpszTitle = browseTitle;
    // Only file-system folders can be chosen.
    installer.browseRequest.ulFlags = BIF_RETURNONLYFSDIRS;
}

// Client area w x h, the window's centre kept where the template put it.
void fitWindow(const InstallerState& installer, HWND window) {
    // The template's placement, whose centre is kept.
    RECT old = {};
    GetWindowRect(window, &old);
    RECT wanted = {0, 0, installer.width, installer.height};
    // Turns the wanted client size into a window size that includes the frame the window's styles
    // add; FALSE means no menu bar.
    AdjustWindowRectEx(&wanted, static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrA(window, GWL_EXSTYLE)));
    const int width = wanted.right - wanted.left, height = wanted.bottom - wanted.top;
    // Example: an old window spanning 100 to 700 with a new width of 516 gives left = (800 - 516)
    // / 2 = 142.
    MoveWindow(window, (old.left + old.right - width) / 2, (old.top + old.bottom - height) / 2, width, height, FALSE);
}

}  // namespace

InstallerState::InstallerState(HINSTANCE module, const InstallerServices& given)
    : SkinDialog(module), instance(module), services(given) {}

// Order matters: attach loads the background that width and height come from, and those feed the
// status line, the corner buttons and the folder list's place.
void InstallerState::initialise(HWND window) {
    installed = 0;
    // The window DC is held only during setup and released below.
    frameContext.windowDC = GetDC(window);
    frame.attach(window, backgroundBitmap, linkCursorId, &firstStatusLine);
    const SkinBitmap* background = frameContext.background;
    width = background && background->width ? background->width : fallbackWidth;
    height = background && background->height ? background->height : fallbackHeight;
    frameContext.statusTextColour = statusTextColour;
    // With a 500 x 292 background the status line is {20, 273, 355, 293}.
    frameContext.statusRect = RECT{20, height - 19, width - 145, height + 1};

    // Empty slots stay null, which componentSum relies on.
    std::memset(controls, 0, sizeof controls);
    createControls(*this);
    fillBrowseRequest(*this, window);
    // Reset before the search, as addCandidate fills the first empty entry.
    candidates = FolderCandidates{};
    findHostFolders(candidates);
    // Needs the candidates found just above, so it runs after findHostFolders.
    fillFolderList(*this, window);

    ReleaseDC(window, frameContext.windowDC);
    frameContext.windowDC = nullptr;
    SetWindowTextA(window, windowTitle);
    // The folder list moves to 60 pixels above the bottom edge, spanning the window less 31
    // pixels.
    MoveWindow(GetDlgItem(window, folderListId), 16, height - 60, width - 31, 10, FALSE);
    fitWindow(*this, window);
}

void InstallerState::paintOver(HDC dc) {
    SetTextColor(dc, RGB(0, 0, 0));
    if (!installed) {
        // The prompt sits 86 pixels above the bottom edge.
        drawText(dc, promptX, height - 86, promptText(*this));
    } else {
        drawText(dc, 274, 100, "   Installation completed. Please");
        drawText(dc, 274, 116, "restart your image editor to");
        drawText(dc, 274, 132, "activate the plug-ins installed.");
    }
}

// IDOK installs the first time and closes once installed; TRUE marks a handled command, FALSE
// leaves it to default processing.
INT_PTR InstallerState::onCommand(HWND window, WPARAM wParam) {
    switch (LOWORD(wParam)) {
    case IDOK:
        if (installed)
            EndDialog(window, 0);
        else
            install(*this, window);
        return TRUE;
    case IDCANCEL:
        EndDialog(window, 0);
        return TRUE;
    case folderListId:
        onFolderListNotification(*this, window, HIWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

// Exit and install go back through WM_COMMAND, so a skinned button and the keyboard take the same
// path in onCommand.
void InstallerState::onSkinCommand(HWND window, WPARAM command) {
    switch (command) {
    case exitCommand:
        SendMessageA(window, WM_COMMAND, IDCANCEL, 0);
        return;
    case installCommand:
        SendMessageA(window, WM_COMMAND, IDOK, 0);
        return;
    case linkCommand:
        services.openWithShell(window, installerWebPage, SW_SHOWMAXIMIZED);
        return;
    case componentCommand:
        onComponentChanged(*this, window);
        return;
    default:
        return;
    }
}

// Adds up getValue over the component slots, skipping empty ones.
int componentSum(const InstallerState& installer) {
    int sum = 0;
    for (int slot = firstComponentSlot; slot <= lastComponentSlot; ++slot)
        if (installer.controls[slot])
            sum += installer.controls[slot]->getValue();
    return sum;
}

// Valid only for a dialog whose SkinDialog is an InstallerState.
InstallerState* installerOf(HWND dialog) {
    return static_cast<InstallerState*>(SkinDialog::of(dialog));
}
