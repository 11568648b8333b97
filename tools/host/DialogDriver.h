// Drives the plug-in's dialog from a second thread as a user would: waits for
// the preview, drags the radius knob, steps undo and redo with the mouse's side
// buttons, drags the navigator's frame to a side, takes screenshots and
// presses Apply or Cancel.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

struct DialogAction {
    enum Kind { radius, undo, redo, pan, screenshot, apply, cancel };
    enum Side { left, right, up, down };
    DialogAction(Kind what, int amount = 0, std::string path = {}) : kind(what), value(amount), file(std::move(path)) {}
    Kind kind;
    int value;
    std::string file;
};

// What the driver's hooks on the dialog's thread signal.
struct SettleEvents {
    HANDLE markerTaken = nullptr;  // the dialog took the driver's marker from its queue
    HANDLE idle = nullptr;         // after that, the dialog's queue ran empty, paints included
};

class DialogDriver {
public:
    // Watches for a dialog of the given thread; runs the actions once it shows.
    DialogDriver(DWORD dialogThread, std::vector<DialogAction> actions);
    ~DialogDriver();
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    // Whether a dialog appeared at all.
    bool sawDialog() const { return dialogSeen; }

private:
    static DWORD WINAPI threadMain(void* self);
    void run();
    HWND waitForDialog();
    void runActions(HWND dialog);
    bool waitFor(HANDLE event, HWND dialog);
    void waitForSettledPreview(HWND dialog);
    void dragRadius(HWND dialog, int value);
    void panFrame(HWND dialog, int side);
    void press(HWND dialog, int x, int y);

    DWORD dialogThread;
    std::vector<DialogAction> actions;
    HANDLE thread = nullptr;
    SettleEvents events;
    // how long a dialog may take to settle before the driver gives up on it
    static constexpr DWORD settleLimit = 600000;
    volatile LONG stopping = 0;
    volatile bool dialogSeen = false;
};
