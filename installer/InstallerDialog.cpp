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
constexpr int fallbackHeight = 292;

RECT at(int x, int y) { return RECT{x, y, x, y}; }

void createControls(InstallerState& installer) {
    const int w = installer.width, h = installer.height;
    FrameContext* frame = &installer.frameContext;
    Control** slot = installer.controls;
    slot[cancelSlot] = new BitmapButton(frame, at(w - 63, h - 21), cancelBitmap, cancelBitmap, exitCommand,
                                        "Click to exit");
    slot[installSlot] = new BitmapButton(frame, at(w - 125, h - 21), installBitmap, installBitmap, installCommand,
                                         "Click to begin the installation");
    slot[finishSlot] = new BitmapButton(frame, at(w - 65, h - 21), finishBitmap, finishBitmap, exitCommand,
                                        "Click to finish the installation");
    slot[finishSlot]->setVisible(false);
    slot[linkSlot] = new LinkLabel(frame, at(300, 20), makerWebAddress, linkCommand,
                                   "Visit Oakhurst Plugins Home Page");
    auto* picture = new BitmapButton(frame, at(6, 6), pictureBitmap, pictureBitmap, 1, "");
    picture->directDraw = 1;
    picture->enabled = 0;
    picture->visible = 0;
    slot[pictureSlot] = picture;
    auto* component = new ImageCheckBox(frame, RECT{290, 100, 200, 14}, checkStripBitmap, labelOffset(20, 0),
                                        "Glissade plug-in", 0, 3, "Select to install Glissade filter",
                                        componentCommand, "Glissade");
    component->setValue(2);
    slot[firstComponentSlot] = component;
}

void fillBrowseRequest(InstallerState& installer, HWND window) {
    installer.browseRequest = BROWSEINFOA{};
    installer.browseRequest.hwndOwner = window;
    installer.browseRequest.pszDisplayName = installer.browsePath;
    installer.browseRequest.lpszTitle = browseTitle;
    installer.browseRequest.ulFlags = BIF_RETURNONLYFSDIRS;
}

// Client area w x h, the window's centre kept where the template put it.
void fitWindow(const InstallerState& installer, HWND window) {
    RECT old = {};
    GetWindowRect(window, &old);
    RECT wanted = {0, 0, installer.width, installer.height};
    AdjustWindowRectEx(&wanted, static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrA(window, GWL_EXSTYLE)));
    const int width = wanted.right - wanted.left, height = wanted.bottom - wanted.top;
    MoveWindow(window, (old.left + old.right - width) / 2, (old.top + old.bottom - height) / 2, width, height, FALSE);
}

void setUp(InstallerState& installer, HWND window) {
    installer.installed = 0;
    installer.frameContext.windowDC = GetDC(window);
    const RECT firstStatus = {0, 0, 100, 20};
    installer.frame->attach(window, backgroundBitmap, linkCursorId, &firstStatus);
    const SkinBitmap* background = installer.frameContext.background;
    installer.width = background && background->width ? background->width : fallbackWidth;
    installer.height = background && background->height ? background->height : fallbackHeight;
    skinModule.statusTextColour = RGB(255, 255, 255);
    installer.frameContext.statusRect = RECT{20, installer.height - 19, installer.width - 145, installer.height + 1};

    std::memset(installer.controls, 0, sizeof installer.controls);
    createControls(installer);
    fillBrowseRequest(installer, window);
    installer.candidates = FolderCandidates{};
    findHostFolders(installer.candidates);
    fillFolderList(installer, window);

    ReleaseDC(window, installer.frameContext.windowDC);
    installer.frameContext.windowDC = nullptr;
    SetWindowTextA(window, windowTitle);
    MoveWindow(GetDlgItem(window, folderListId), 16, installer.height - 60, installer.width - 31, 10, FALSE);
    fitWindow(installer, window);
}

void paint(InstallerState& installer) {
    HDC dc = installer.frame->beginPaint();
    installer.frame->paintAll();
    SetTextColor(dc, RGB(0, 0, 0));
    if (!installer.installed) {
        drawText(dc, promptX, installer.height - 86, promptText(installer));
    } else {
        drawText(dc, 274, 100, "   Installation completed. Please");
        drawText(dc, 274, 116, "restart your image editor to");
        drawText(dc, 274, 132, "activate the plug-ins installed.");
    }
    installer.frame->endPaint();
}

INT_PTR onCommand(InstallerState& installer, HWND window, WPARAM wParam) {
    switch (LOWORD(wParam)) {
    case IDOK:
        if (installer.installed)
            EndDialog(window, 0);
        else
            install(installer, window);
        return TRUE;
    case IDCANCEL:
        EndDialog(window, 0);
        return TRUE;
    case folderListId:
        onFolderListNotification(installer, window, HIWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

INT_PTR onSkinCommand(InstallerState& installer, HWND window, WPARAM command) {
    switch (command) {
    case exitCommand:
        SendMessageA(window, WM_COMMAND, IDCANCEL, 0);
        return TRUE;
    case installCommand:
        SendMessageA(window, WM_COMMAND, IDOK, 0);
        return TRUE;
    case linkCommand:
        installer.services.openWithShell(window, installerWebPage, SW_SHOWMAXIMIZED);
        return TRUE;
    case componentCommand:
        onComponentChanged(installer, window);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

int componentSum(const InstallerState& installer) {
    int sum = 0;
    for (int slot = firstComponentSlot; slot <= lastComponentSlot; ++slot)
        if (installer.controls[slot])
            sum += installer.controls[slot]->getValue();
    return sum;
}

InstallerState* installerOf(HWND dialog) {
    return reinterpret_cast<InstallerState*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

INT_PTR CALLBACK installerDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG)
        SetWindowLongPtrA(window, DWLP_USER, lParam);
    InstallerState* installer = installerOf(window);
    if (!installer)
        return 0;
    if (installer->frame && installer->frame->routeMouse(window, message, wParam, lParam))
        return 0;
    switch (message) {
    case WM_INITDIALOG:
        setUp(*installer, window);
        return 0;
    case WM_PAINT:
        paint(*installer);
        return TRUE;
    case WM_COMMAND:
        return onCommand(*installer, window, wParam);
    case WM_SKIN_COMMAND:
        return onSkinCommand(*installer, window, wParam);
    default:
        return 0;
    }
}
