// The toolkit's gallery: one skinned dialog with one of each control, and the
// lines and frames the dialogs draw between them.
//
//   skin-gallery [--screenshot file.png]
//
// With --screenshot the window saves what it shows after its first paint (PNG,
// BMP or TIFF, told by the extension) and closes itself.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "WindowCapture.h"
#include "skin/BitmapButton.h"
#include "skin/Drawing.h"
#include "skin/ImageCheckBox.h"
#include "skin/LinkLabel.h"
#include "skin/ShellOpen.h"
#include "skin/SkinDialog.h"

namespace {

constexpr int clientWidth = 640;
constexpr int clientHeight = 340;
constexpr UINT takeScreenshot = WM_APP + 1;
constexpr COLORREF ink = RGB(82, 6, 6);
constexpr const char* homePage = "https://oakhurst.example/glissade";

// Client area of exactly clientWidth x clientHeight, before the frame measures it.
void sizeClientArea(HWND window) {
    RECT outer = {0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrA(window, GWL_EXSTYLE)));
    SetWindowPos(window, nullptr, 40, 40, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOZORDER | SWP_NOREDRAW);
}

void createControls(FrameContext* c) {
    BitmapButton* picture = new BitmapButton(c, rectFromSize(24, 48, 0, 0), 213, 213, 0, "");
    picture->directDraw = 1;
    picture->enabled = 0;

    new ImageCheckBox(c, RECT{290, 130, 10, 10}, 128, labelOffset(20, 0), "Preview", 0, 3, "Preview", 2300, "");
    new ImageCheckBox(c, RECT{290, 156, 10, 10}, 128, labelOffset(20, 0), "100%", 0, 3, "Zoom 100%", 2400, "");
    new ImageCheckBox(c, RECT{360, 156, 10, 10}, 128, labelOffset(20, 0), "200%", 0, 3, "Zoom 200%", 2500, "");
    c->controls[1]->setValue(2);
    c->controls[2]->setValue(2);

    new BitmapButton(c, rectFromSize(452, 60, 0, 0), 237, 237, 237, "Export user presets");
    new BitmapButton(c, rectFromSize(452, 96, 0, 0), 204, 204, 204, "Delete the preset");
    new BitmapButton(c, rectFromSize(512, 96, 0, 0), 205, 205, 205, "Save the preset");
    new BitmapButton(c, rectFromSize(452, 156, 0, 0), 219, 219, 219, "Click to begin the installation");
    new BitmapButton(c, rectFromSize(514, 156, 0, 0), 220, 220, 220, "Click to finish the installation");
    new BitmapButton(c, rectFromSize(576, 156, 0, 0), 203, 203, 2, "Click to exit");

    new BitmapButton(c, rectFromSize(584, 6, 0, 0), 215, 215, 215, "Help/Tutorial");
    new LinkLabel(c, RECT{392, 8, 0, 0}, "www.oakhurst.example", 1029, "Visit Oakhurst Plugins Home Page");
    new BitmapButton(c, rectFromSize(20, 301, 30, 15), 0, 0, 0, "Performance Meter (drawing time in milliseconds)");
    new BitmapButton(c, rectFromSize(538, 292, 0, 0), 202, 202, 1, "Apply the filter");
    new BitmapButton(c, rectFromSize(586, 292, 0, 0), 235, 235, 2, "Cancel the filter");
}

void heading(HDC dc, int x, int y, const char* text) {
    SetTextColor(dc, ink);
    drawText(dc, x, y, text);
    SetTextColor(dc, RGB(0, 0, 0));
    drawEdgeLine(dc, x, y + 16, x + 150, y + 16, true);
}

// What a dialog draws itself around its controls: headings, the slider's
// groove and knob, the busy strip, frames and separators.
void paintDecorations(HDC dc, SkinBitmap& knob, SkinBitmap& dash) {
    heading(dc, 20, 24, "Preview");
    drawOutlineFrame(dc, 24, 48, 24 + 227, 48 + 198);
    drawText(dc, 24, 258, "Left: the picture grainy; right: smoothed.");

    heading(dc, 290, 24, "Settings");
    drawText(dc, 290, 56, "Smoothing");
    drawGrooveLine(dc, 290, 84, 390, 84);
    drawTransparent(&knob, dc, 290 + 35 - 4, 84 - 4, 0, 0);
    drawText(dc, 398, 77, "35");

    for (int i = 0; i < 8; ++i)
        drawTransparent(&dash, dc, 290 + i * dash.width, 108, 0, 0);
    drawText(dc, 390, 104, "busy");

    heading(dc, 452, 24, "Presets and installer");
    drawText(dc, 452, 130, "Installer buttons");

    drawGrooveLine(dc, 10, 282, 630, 282);
    drawText(dc, 290, 200, "Status line below; hover the controls.");
}

class Gallery : public SkinDialog {
public:
    // With a screenshot path the gallery saves what it shows after its first paint and closes.
    Gallery(HINSTANCE instance, const char* screenshotPath) : SkinDialog(instance), screenshotPath(screenshotPath) {}

protected:
    void initialise(HWND window) override {
        sizeClientArea(window);
        frameContext.windowDC = GetDC(window);
        const RECT status = rectFromSize(60, 304, 450, 14);
        frame.attach(window, 117, 120, &status);
        createControls(&frameContext);
        loadSkinBitmap(knob, frameContext.instance, frameContext.windowDC, 121);
        loadSkinBitmap(dash, frameContext.instance, frameContext.windowDC, 130);
        ReleaseDC(window, frameContext.windowDC);
        frameContext.windowDC = nullptr;
    }

    void paintOver(HDC dc) override {
        paintDecorations(dc, knob, dash);
        if (screenshotPath && !screenshotPosted) {
            screenshotPosted = true;
            PostMessageA(frameContext.window, takeScreenshot, 0, 0);
        }
    }

    void onSkinCommand(HWND window, WPARAM command) override {
        if (command == 1029)
            openWithShell(window, homePage, SW_SHOWMAXIMIZED);
        else if (command == 1 || command == 2)
            finish(window, 0);
    }

    INT_PTR onCommand(HWND window, WPARAM wParam) override {
        if (LOWORD(wParam) == IDCANCEL)
            finish(window, 0);
        return TRUE;
    }

    INT_PTR onMessage(HWND window, UINT message, WPARAM, LPARAM) override {
        if (message != takeScreenshot)
            return FALSE;
        // the pointer over Apply, so the picture shows a status text too
        frame.routeMouse(window, WM_MOUSEMOVE, 0, MAKELPARAM(556, 310));
        // a windowed program has no console to say why: the exit code tells
        std::string error;
        finish(window, saveWindowPicture(window, screenshotPath, error) ? 0 : 1);
        return TRUE;
    }

private:
    void finish(HWND window, int result) {
        releaseSkinBitmap(knob);
        releaseSkinBitmap(dash);
        EndDialog(window, result);
    }

    const char* screenshotPath;
    bool screenshotPosted = false;
    SkinBitmap knob, dash;
};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    const char* screenshotPath = nullptr;
    for (int i = 1; i + 1 < __argc; ++i)
        if (std::strcmp(__argv[i], "--screenshot") == 0)
            screenshotPath = __argv[i + 1];

    Gallery gallery(instance, screenshotPath);
    return gallery.runModal("GALLERY", nullptr) == 0 ? 0 : 1;
}
