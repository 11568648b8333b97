/*
 * Runs the installer's real dialog inside the test and plays scripted steps against it.
 * runInstallerWith stores the caller's steps in file-level state (script, nextStep, started) and
 * sets a 100 ms thread timer before calling runInstaller, whose modal loop on this thread
 * dispatches the timer to tick. Each tick finds the visible installer dialog and runs the next
 * step, or ends the dialog once the time limit has passed. The other helpers send the messages a
 * user's actions would produce, read the folder combo box, and copy the client area into a
 * top-down 24-bit buffer, optionally saved as a BMP.
 */
#include "DialogDriver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "installer/InstallerMain.h"
#include "installer/InstallerSettings.h"

namespace {

// Points at the caller's vector only while runInstallerWith runs; it is reset to null afterwards
// so no dangling pointer is kept.
const std::vector<DialogStep>* script = nullptr;
size_t nextStep = 0;
DWORD started = 0;
constexpr DWORD timeLimit = 30000;

// The installer's dialog: the one visible dialog window of this thread that
// carries an installer's state.
BOOL CALLBACK findInstaller(HWND window, LPARAM found) {
    // Sixteen characters hold the standard dialog class name "#32770"; longer class names are cut
    // short and can never match it.
    char className[16] = {};
    GetClassNameA(window, className, sizeof className);
    // Skips other classes, hidden dialogs and dialogs without installer state (a message box is
    // also "#32770"); TRUE keeps the enumeration going.
    if (std::strcmp(className, "#32770") != 0 || !IsWindowVisible(window) || !installerOf(window))
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    // FALSE stops the enumeration at the first dialog that matches.
    return FALSE;
}

// Called from the installer's own message loop, so steps run on the dialog's thread. A tick that
// finds no installer dialog does nothing and does not count against the time limit.
void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD) {
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), findInstaller, reinterpret_cast<LPARAM>(&dialog));
    if (!dialog)
        return;
    // The unsigned subtraction still gives the elapsed time when GetTickCount wraps around.
    if (GetTickCount() - started > timeLimit) {
        ADD_FAILURE() << "the dialog was still open after " << timeLimit << " ms, at step " << nextStep;
        EndDialog(dialog, 0);
        return;
    }
    // Runs at most one step per tick, in order. Once every step has run, later ticks do nothing,
    // so the last step has to end the dialog.
    if (nextStep < script->size())
        (*script)[nextStep++](dialog, *installerOf(dialog));
}

void writeBmp(const Screenshot& shot, const char* name) {
    const char* folder = std::getenv("GLISSADE_SCREENSHOTS");
    if (!folder)
        return;
    const std::string path = std::string(folder) + "\\" + name + ".bmp";
    // BMP rows are padded to a multiple of 4 bytes: a width of 5 gives 15 bytes, which rounds up
    // to 16.
    const int rowBytes = (shot.width * 3 + 3) & ~3;
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    // 0x4D42 is the standard "BM" signature, stored little-endian.
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + rowBytes * shot.height;
    info.biSize = sizeof info;
    info.biWidth = shot.width;
    // A negative height marks the rows as top-down, which matches the top-row-first order of bgr.
    info.biHeight = -shot.height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return;
    std::fwrite(&file, sizeof file, 1, out);
    std::fwrite(&info, sizeof info, 1, out);
    for (int y = 0; y < shot.height; ++y) {
        std::fwrite(&shot.bgr[static_cast<size_t>(y) * shot.width * 3], 1, static_cast<size_t>(shot.width) * 3, out);
        // Writes the 0 to 3 padding bytes, taken from the zero bytes of this literal.
        std::fwrite("\0\0\0", 1, static_cast<size_t>(rowBytes - shot.width * 3), out);
    }
    std::fclose(out);
}

}  // namespace

int runInstallerWith(const std::vector<DialogStep>& steps, const InstallerServices& services) {
    script = &steps;
    nextStep = 0;
    started = GetTickCount();
    // A timer with no window calls tick through the dispatching message loop, here the loop inside
    // runInstaller.
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, tick);
    const int result = runInstaller(GetModuleHandleA(nullptr), services);
    KillTimer(nullptr, timer);
    // A smaller nextStep means the dialog closed before the script was finished.
    EXPECT_EQ(nextStep, steps.size()) << "the dialog ended before all steps ran";
    script = nullptr;
    return result;
}

void click(HWND dialog, int x, int y) {
    const LPARAM at = MAKELPARAM(x, y);
    // SendMessage goes straight to the dialog's window procedure, so the coordinates are the
    // dialog's client coordinates and no child control gets the click.
    SendMessageA(dialog, WM_MOUSEMOVE, 0, at);
    SendMessageA(dialog, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(dialog, WM_LBUTTONUP, 0, at);
}

void pickFolder(HWND dialog, int index) {
    HWND list = GetDlgItem(dialog, folderListId);
    SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE a user's choice would cause is
    // sent by hand, with the control id and its handle.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(folderListId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

std::string listEntry(HWND dialog, int index) {
    // An entry that would not fit this buffer returns "<too long>" instead of being copied.
    char text[folderPathLength + 32] = {};
    if (SendDlgItemMessageA(dialog, folderListId, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0) >=
        static_cast<LRESULT>(sizeof text))
        return "<too long>";
    SendDlgItemMessageA(dialog, folderListId, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
}

int listCount(HWND dialog) {
    return static_cast<int>(SendDlgItemMessageA(dialog, folderListId, CB_GETCOUNT, 0, 0));
}
int listSelection(HWND dialog) {
    // CB_ERR (-1) when no entry is selected.
    return static_cast<int>(SendDlgItemMessageA(dialog, folderListId, CB_GETCURSEL, 0, 0));
}

COLORREF Screenshot::pixel(int x, int y) const {
    // A pixel starts at (y * width + x) * 3, so x 2, y 1, width 10 gives byte 36. The bytes are
    // stored B, G, R and reversed into RGB.
    const unsigned char* p = &bgr[(static_cast<size_t>(y) * width + x) * 3];
    return RGB(p[2], p[1], p[0]);
}

Screenshot takeScreenshot(HWND dialog, const char* name) {
    // Repaints the dialog and its children now, so the copy shows the current state.
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT client = {};
    GetClientRect(dialog, &client);
    Screenshot shot;
    // The client rectangle always starts at 0,0, so right and bottom are the size.
    shot.width = client.right;
    shot.height = client.bottom;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = shot.width;
    info.bmiHeader.biHeight = -shot.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HDC window = GetDC(dialog);
    HDC memory = CreateCompatibleDC(window);
    HBITMAP bitmap = CreateDIBSection(window, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, shot.width, shot.height, window, 0, 0, SRCCOPY);
    // Makes sure the BitBlt has finished before the DIB memory is read.
    GdiFlush();
    // DIB rows are padded to 4 bytes; each row is copied without the padding into the packed bgr
    // buffer.
    const int rowBytes = (shot.width * 3 + 3) & ~3;
    shot.bgr.resize(static_cast<size_t>(shot.width) * shot.height * 3);
    for (int y = 0; y < shot.height; ++y)
        std::memcpy(&shot.bgr[static_cast<size_t>(y) * shot.width * 3],
                    static_cast<unsigned char*>(bits) + y * rowBytes, static_cast<size_t>(shot.width) * 3);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(dialog, window);
    // Only writes a file when GLISSADE_SCREENSHOTS is set.
    writeBmp(shot, name);
    return shot;
}
