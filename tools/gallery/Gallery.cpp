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

// A button of the gallery; one with a picture takes the picture's size.
struct GalleryButton {
    RECT rect;
    uint32_t picture;
    int command;
    const char* statusText;
};
constexpr GalleryButton presetAndInstallerButtons[] = {
    {{452, 60, 452, 60}, 237, 237, "Export user presets"},
    {{452, 96, 452, 96}, 204, 204, "Delete the preset"},
    {{512, 96, 512, 96}, 205, 205, "Save the preset"},
    {{452, 156, 452, 156}, 219, 219, "Click to begin the installation"},
    {{514, 156, 514, 156}, 220, 220, "Click to finish the installation"},
    {{576, 156, 576, 156}, 203, 2, "Click to exit"},
    {{584, 6, 584, 6}, 215, 215, "Help/Tutorial"},
};
constexpr GalleryButton dialogButtons[] = {
    {{20, 301, 50, 316}, 0, 0, "Performance Meter (drawing time in milliseconds)"},
    {{538, 292, 538, 292}, 202, 1, "Apply the filter"},
    {{586, 292, 586, 292}, 235, 2, "Cancel the filter"},
};

BitmapButton* addButton(FrameContext* c, const GalleryButton& button) {
    BitmapButton::CreateArgs args;
    args.rect = button.rect;
    args.normalId = button.picture;
    args.commandId = button.command;
    args.statusText = button.statusText;
    return new BitmapButton(c, args);
}

void addCheckBox(FrameContext* c, POINT topLeft, const char* label, int command, const char* statusText) {
    ImageCheckBox::CreateArgs args;
    args.rect = rectFromSize(topLeft.x, topLeft.y, 10, 10);
    args.stripId = 128;
    args.labelOffset = labelOffset(20, 0);
    args.label = label;
    args.statusText = statusText;
    args.commandId = command;
    args.componentName = "";
    new ImageCheckBox(c, args);
}

void createControls(FrameContext* c) {
    BitmapButton* picture = addButton(c, GalleryButton{{24, 48, 24, 48}, 213, 0, ""});
    picture->directDraw = 1;
    picture->enabled = 0;

    addCheckBox(c, POINT{290, 130}, "Preview", 2300, "Preview");
    addCheckBox(c, POINT{290, 156}, "100%", 2400, "Zoom 100%");
    addCheckBox(c, POINT{360, 156}, "200%", 2500, "Zoom 200%");
    c->controls[1]->setValue(2);
    c->controls[2]->setValue(2);

    for (const GalleryButton& button : presetAndInstallerButtons)
        addButton(c, button);
    LinkLabel::CreateArgs link;
    link.topLeft = POINT{392, 8};
    link.text = "www.oakhurst.example";
    link.commandId = 1029;
    link.statusText = "Visit Oakhurst Plugins Home Page";
    new LinkLabel(c, link);
    for (const GalleryButton& button : dialogButtons)
        addButton(c, button);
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
