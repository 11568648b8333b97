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

// Posted to the dialog after the driver's input: once the dialog's thread has
// taken it from its queue, it has taken everything posted before it.
constexpr WPARAM queueMarker = 0x47D5;
// The dialog window's property that leads the hooks to the driver's events.
constexpr const char* settleEventsProperty = "GlissadeDriverSettleEvents";

SettleEvents* settleEventsOf(HWND dialog) {
    return static_cast<SettleEvents*>(GetPropA(dialog, settleEventsProperty));
}

// Runs on the dialog's thread as it takes a message from its queue.
LRESULT CALLBACK watchTakenMessages(int code, WPARAM removal, LPARAM data) {
    const MSG* message = reinterpret_cast<const MSG*>(data);
    if (code == HC_ACTION && removal == PM_REMOVE && message->message == WM_NULL && message->wParam == queueMarker) {
        if (SettleEvents* events = settleEventsOf(message->hwnd)) {
            // only an idle moment after the marker counts
            ResetEvent(events->idle);
            SetEvent(events->markerTaken);
        }
    }
    return CallNextHookEx(nullptr, code, removal, data);
}

// Runs on the dialog's thread as a message is sent to a window: the modal loop
// tells the dialog's owner that the queue is empty, paints included.
LRESULT CALLBACK watchSentMessages(int code, WPARAM sentByOther, LPARAM data) {
    const CWPSTRUCT* sent = reinterpret_cast<const CWPSTRUCT*>(data);
    if (code == HC_ACTION && sent->message == WM_ENTERIDLE && sent->wParam == MSGF_DIALOGBOX) {
        if (SettleEvents* events = settleEventsOf(reinterpret_cast<HWND>(sent->lParam)))
            SetEvent(events->idle);
    }
    return CallNextHookEx(nullptr, code, sentByOther, data);
}

}  // namespace

DialogDriver::DialogDriver(DWORD thread, std::vector<DialogAction> steps)
    : dialogThread(thread), actions(std::move(steps)) {
    events.markerTaken = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    events.idle = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    this->thread = CreateThread(nullptr, 0, threadMain, this, 0, nullptr);
}

DialogDriver::~DialogDriver() {
    InterlockedExchange(&stopping, 1);
    if (thread) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
    CloseHandle(events.markerTaken);
    CloseHandle(events.idle);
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

// Waits for the event while the dialog is open and the driver is not stopped;
// false when it did not come.
bool DialogDriver::waitFor(HANDLE event, HWND dialog) {
    const DWORD slice = 100;
    for (DWORD waited = 0; waited < settleLimit; waited += slice) {
        if (stopping || !IsWindow(dialog))
            return false;
        if (WaitForSingleObject(event, slice) == WAIT_OBJECT_0)
            return true;
    }
    std::fprintf(stderr, "glissade-host: the dialog did not settle in %lu s\n", settleLimit / 1000);
    return false;
}

// The preview is done when the dialog has taken all the input the driver
// posted, has then run out of messages and paints (its modal loop says so
// with WM_ENTERIDLE), and the busy strip is empty. However slow the machine,
// nothing is guessed from how long the pixels stay the same.
void DialogDriver::waitForSettledPreview(HWND dialog) {
    if (stopping || !IsWindow(dialog))
        return;
    PostMessageA(dialog, WM_NULL, queueMarker, 0);
    if (!waitFor(events.markerTaken, dialog))
        return;
    while (waitFor(events.idle, dialog)) {
        // the strip clears on a timer of its own; the paint that clears it ends in another idle moment
        if (!busyStripShowing(dialog))
            return;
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
    waitForSettledPreview(dialog);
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
    SetPropA(dialog, settleEventsProperty, &events);
    HHOOK takenHook = SetWindowsHookExA(WH_GETMESSAGE, watchTakenMessages, nullptr, dialogThread);
    HHOOK sentHook = SetWindowsHookExA(WH_CALLWNDPROC, watchSentMessages, nullptr, dialogThread);
    if (!takenHook || !sentHook)
        std::fprintf(stderr, "glissade-host: cannot watch the dialog's messages (error %lu)\n", GetLastError());
    else
        runActions(dialog);
    if (takenHook)
        UnhookWindowsHookEx(takenHook);
    if (sentHook)
        UnhookWindowsHookEx(sentHook);
    if (IsWindow(dialog))
        RemovePropA(dialog, settleEventsProperty);
}

void DialogDriver::runActions(HWND dialog) {
    waitForSettledPreview(dialog);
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
                waitForSettledPreview(dialog);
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
        waitForSettledPreview(dialog);
    }
}
