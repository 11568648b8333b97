#include "DialogDriver.h"

#include <cstdio>
#include <cstring>

#include "WindowCapture.h"

namespace {

// Where the dialog shows what the driver needs, in client pixels.
constexpr int dialogClientWidth = 905;
constexpr int dialogClientHeight = 643;
constexpr RECT previewRect = {5, 21, 605, 621};
// The busy strip above the preview: empty, it shows the light background; its
// dashes are far darker (red at most 212 against at least 221).
constexpr RECT busyStripRect = {365, 7, 545, 12};
constexpr uint8_t lightestDashRed = 212;
constexpr int grooveLeft = 625;
constexpr int grooveRight = 725;
constexpr int grooveY = 421;
// The navigator's thumbnail is at most 200 pixels on either side; its frame
// is never smaller than 10.
constexpr RECT navigatorRect = {625, 71, 825, 271};
constexpr int navigatorStep = 8;
constexpr POINT applyCentre = {799 + 18, 594 + 18};
constexpr POINT cancelCentre = {847 + 18, 594 + 18};

LPARAM pointAt(int x, int y) {
    return MAKELPARAM(x, y);
}

struct FindDialog {
    HWND found = nullptr;
};

// The filter dialog, not a message box it shows first (a small screen's warning).
BOOL CALLBACK takeDialog(HWND window, LPARAM data) {
    char className[16] = "";
    GetClassNameA(window, className, sizeof className);
    RECT client = {};
    GetClientRect(window, &client);
    if (std::strcmp(className, "#32770") == 0 && IsWindowVisible(window) && client.right == dialogClientWidth &&
        client.bottom == dialogClientHeight) {
        reinterpret_cast<FindDialog*>(data)->found = window;
        return FALSE;
    }
    return TRUE;
}

// Whether the busy strip shows a dash: a run is under way or has just ended.
bool busyStripShowing(HWND dialog) {
    Image strip;
    if (!captureWindowPixels(dialog, busyStripRect, strip))
        return false;
    for (size_t i = 0; i < strip.pixels.size(); i += 3)
        if (strip.pixels[i] <= lightestDashRed)
            return true;
    return false;
}

}  // namespace

DialogDriver::DialogDriver(DWORD thread, std::vector<DialogAction> steps)
    : dialogThread(thread), actions(std::move(steps)) {
    this->thread = CreateThread(nullptr, 0, threadMain, this, 0, nullptr);
}

DialogDriver::~DialogDriver() {
    InterlockedExchange(&stopping, 1);
    if (thread) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
}

DWORD WINAPI DialogDriver::threadMain(void* self) {
    static_cast<DialogDriver*>(self)->run();
    return 0;
}

HWND DialogDriver::waitForDialog() {
    while (!stopping) {
        FindDialog find;
        EnumThreadWindows(dialogThread, takeDialog, reinterpret_cast<LPARAM>(&find));
        if (find.found)
            return find.found;
        Sleep(50);
    }
    return nullptr;
}

// The preview is done when its pixels have stayed the same for a while and the
// busy strip is empty: a long run leaves the preview unchanged until it ends.
void DialogDriver::waitForStillPreview(HWND dialog) {
    Image last, now;
    int stillFor = 0;
    for (int attempt = 0; attempt < 600 && stillFor < 4 && !stopping && IsWindow(dialog); ++attempt) {
        Sleep(150);
        if (!captureWindowPixels(dialog, previewRect, now))
            continue;
        stillFor = now.pixels == last.pixels && !busyStripShowing(dialog) ? stillFor + 1 : 0;
        last = now;
    }
}

void DialogDriver::press(HWND dialog, int x, int y) {
    PostMessageA(dialog, WM_MOUSEMOVE, 0, pointAt(x, y));
    PostMessageA(dialog, WM_LBUTTONDOWN, MK_LBUTTON, pointAt(x, y));
    PostMessageA(dialog, WM_LBUTTONUP, 0, pointAt(x, y));
}

// A user grabs the knob and drags it. The driver does not know where the knob
// sits, so it tries every place along the groove, each time dragging far to the
// left: the press that finds the knob brings it to 0, the others do nothing.
// Then it drags the knob from 0 to the value.
void DialogDriver::dragRadius(HWND dialog, int value) {
    for (int x = grooveRight; x >= grooveLeft; --x) {
        PostMessageA(dialog, WM_LBUTTONDOWN, MK_LBUTTON, pointAt(x, grooveY));
        PostMessageA(dialog, WM_MOUSEMOVE, MK_LBUTTON, pointAt(x - 200 < 0 ? 0 : x - 200, grooveY));
        PostMessageA(dialog, WM_LBUTTONUP, 0, pointAt(0, grooveY));
    }
    waitForStillPreview(dialog);
    PostMessageA(dialog, WM_LBUTTONDOWN, MK_LBUTTON, pointAt(grooveLeft, grooveY));
    for (int step = 1; step <= value; ++step)
        PostMessageA(dialog, WM_MOUSEMOVE, MK_LBUTTON, pointAt(grooveLeft + step, grooveY));
    PostMessageA(dialog, WM_LBUTTONUP, 0, pointAt(grooveLeft + value, grooveY));
}

// A user grabs the frame and pushes it as far as it goes. The driver does not
// know where the frame sits, so it presses all over the thumbnail, each time
// dragging far in that direction: the press that finds the frame moves it to
// the side, later presses on it find nothing more to move.
void DialogDriver::panFrame(HWND dialog, int side) {
    for (int y = navigatorRect.top; y < navigatorRect.bottom; y += navigatorStep)
        for (int x = navigatorRect.left; x < navigatorRect.right; x += navigatorStep) {
            const int toX = side == DialogAction::left ? 0 : side == DialogAction::right ? 2000 : x;
            const int toY = side == DialogAction::up ? 0 : side == DialogAction::down ? 2000 : y;
            PostMessageA(dialog, WM_LBUTTONDOWN, MK_LBUTTON, pointAt(x, y));
            PostMessageA(dialog, WM_MOUSEMOVE, MK_LBUTTON, pointAt(toX, toY));
            PostMessageA(dialog, WM_LBUTTONUP, 0, pointAt(toX, toY));
        }
}

void DialogDriver::run() {
    HWND dialog = waitForDialog();
    if (!dialog)
        return;
    dialogSeen = true;
    std::printf("dialog: open\n");
    waitForStillPreview(dialog);
    for (const DialogAction& action : actions) {
        if (stopping || !IsWindow(dialog))
            return;
        switch (action.kind) {
        case DialogAction::radius:
            dragRadius(dialog, action.value);
            break;
        case DialogAction::undo:
        case DialogAction::redo:
            for (int i = 0; i < action.value; ++i) {
                const WORD button = action.kind == DialogAction::undo ? XBUTTON1 : XBUTTON2;
                PostMessageA(dialog, WM_XBUTTONUP, MAKEWPARAM(0, button), pointAt(300, 300));
                waitForStillPreview(dialog);
            }
            break;
        case DialogAction::pan:
            panFrame(dialog, action.value);
            break;
        case DialogAction::screenshot: {
            std::string error;
            if (saveWindowPicture(dialog, action.file, error))
                std::printf("dialog: screenshot %s\n", action.file.c_str());
            else
                std::fprintf(stderr, "glissade-host: %s\n", error.c_str());
            break;
        }
        case DialogAction::apply:
            press(dialog, applyCentre.x, applyCentre.y);
            break;
        case DialogAction::cancel:
            press(dialog, cancelCentre.x, cancelCentre.y);
            break;
        }
        std::fflush(stdout);
        waitForStillPreview(dialog);
    }
}
