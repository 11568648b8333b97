#include "PreviewSession.h"

#include <cstring>

#include "plugin/dialog/DialogLinks.h"
#include "plugin/engine/SmoothingPass.h"
#include "plugin/host/RunFilter.h"
#include "plugin/settings/ParameterBlock.h"
#include "skin/BitmapButton.h"
#include "skin/Drawing.h"
#include "skin/LinkLabel.h"

namespace {

INT_PTR CALLBACK sessionProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* session = reinterpret_cast<PreviewSession*>(GetWindowLongPtrA(window, DWLP_USER));
    // every mouse message goes to the controls first
    if (session && session->frame && session->frame->routeMouse(window, message, wParam, lParam))
        return TRUE;
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(window, DWLP_USER, lParam);
        reinterpret_cast<PreviewSession*>(lParam)->initialise(window);
        return FALSE;
    case WM_PAINT:
        if (session)
            session->paint();
        return TRUE;
    case WM_TIMER:
        if (session && session->busyIndicator)
            session->busyIndicator->advance(-1);
        KillTimer(window, busyTimerId);
        return TRUE;
    case WM_XBUTTONUP:
        if (session)
            restoreSettings(*session->job, HIWORD(wParam) == XBUTTON2);
        return TRUE;
    case WM_SKIN_COMMAND:
        if (session)
            session->command(wParam);
        return TRUE;
    case WM_COMMAND:
        if (session && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL))
            session->end();
        return TRUE;
    default:
        return FALSE;
    }
}

void sizeClientArea(HWND window) {
    RECT outer = {0, 0, dialogWidth, dialogHeight};
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrA(window, GWL_EXSTYLE)));
    SetWindowPos(window, nullptr, 10, 10, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOZORDER | SWP_NOREDRAW);
}

uint32_t nextNoise(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 24;
}

}  // namespace

TestImage noisyImage(int width, int height, int planes) {
    TestImage image;
    image.width = width;
    image.height = height;
    image.planes = planes;
    image.pixels.resize(static_cast<size_t>(width) * height * planes);
    uint32_t state = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &image.pixels[(static_cast<size_t>(y) * width + x) * planes];
            // a bright disc on a ramp, with noise on top
            const int dx = x - width / 2, dy = y - height / 2;
            const int disc = (dx * dx + dy * dy) * 9 < width * width ? 90 : 0;
            for (int c = 0; c < 3; ++c) {
                const int v = 40 + (x * 120) / width + (c * y * 60) / height + disc + static_cast<int>(nextNoise(state) % 41) - 20;
                p[c] = static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
            }
            if (planes > 3)
                p[3] = static_cast<uint8_t>(x * 255 / (width > 1 ? width - 1 : 1));
        }
    }
    return image;
}

PreviewSession::PreviewSession(const TestImage& source) : image(source) {
    output.resize(image.pixels.size());
    record.imageSize.h = static_cast<int16_t>(image.width);
    record.imageSize.v = static_cast<int16_t>(image.height);
    record.planes = static_cast<int16_t>(image.planes);
    record.inData = image.pixels.empty() ? nullptr : image.pixels.data();
    record.inRowBytes = image.width * image.planes;
    record.outData = output.data();
    record.outRowBytes = record.inRowBytes;
    if (!image.mask.empty()) {
        record.haveMask = 1;
        record.maskData = image.mask.data();
        record.maskRowBytes = image.width;
    }
    context = new PlugInContext(&record, productRegistryKey, productBlockId, productBlockTag, ParameterLayout,
                                parameterBlockSize);
    context->planes = image.planes;
    job = new FilterJob(context);
    job->passCount = smoothingPassCount;

    // an image without pixels has only its size: enough to place a region
    if (!image.pixels.empty()) {
        const size_t workValues = static_cast<size_t>(image.width) * image.height * 3;
        workA.assign(workValues, 0);
        workB.assign(workValues, 0);
        job->engine.workA = workA.data();
        job->engine.workB = workB.data();
    }
    frame = new SkinFrame(&frameContext, GetModuleHandleA(nullptr));
    link = new FrameDialogLink(*frame);
}

PreviewSession::~PreviewSession() {
    if (dialog && !modal)
        DestroyWindow(dialog);
    delete busyIndicator;
    context->dialog = nullptr;
    delete link;
    delete frame;
    job->detach();
    delete job;
    delete context;
}

bool PreviewSession::open() {
    HWND window = CreateDialogParamA(GetModuleHandleA(nullptr), "PREVIEWTEST", nullptr, sessionProc,
                                     reinterpret_cast<LPARAM>(this));
    if (!window)
        return false;
    ShowWindow(window, SW_SHOWNOACTIVATE);
    return true;
}

INT_PTR PreviewSession::runModal(void (*callback)(PreviewSession&)) {
    modal = true;
    afterFirstPaint = callback;
    return DialogBoxParamA(GetModuleHandleA(nullptr), "PREVIEWTEST", nullptr, sessionProc,
                           reinterpret_cast<LPARAM>(this));
}

void PreviewSession::createControls() {
    FrameContext* c = &frameContext;
    radiusSlider = new ParameterSlider(c, 121, rectFromSize(625, 421, 100, 0), sliderGroove, 0x80468014,
                                       "Smoothing", 0x800a8014, "Smoothing Radius", 2000);
    previewCheck = new ImageCheckBox(c, RECT{767, 414, 10, 10}, 128, 0x80158000, "Preview", 0, 3, "Preview",
                                     2300, nullptr);
    int thumbWidth = 0, thumbHeight = 0;
    thumbnailSize(image.width, image.height, thumbWidth, thumbHeight);
    navigator = new Navigator(c, RECT{625, 71, 625 + thumbWidth, 71 + thumbHeight}, 600, 600, image.width,
                              image.height, "Navigator Window");
    zoom100Check = new ImageCheckBox(c, RECT{625, 291, 10, 10}, 128, 0x80108000, "100%", 0, 3, nullptr, 2400,
                                     nullptr);
    zoom200Check = new ImageCheckBox(c, RECT{685, 291, 10, 10}, 128, 0x80108000, "200%", 0, 3, nullptr, 2500,
                                     nullptr);
    detailSlider = new ParameterSlider(c, 121, rectFromSize(625, 391, 100, 0), sliderGroove | sliderCentred,
                                       0x80468014, "Details", 0x800a8014, "Details", 2000);
    detailSlider->setVisible(false);
    new BitmapButton(c, rectFromSize(848, 4, 0, 0), 215, 215, 215, "Help/Tutorial");
    fillThumbnail();
    new BitmapButton(c, rectFromSize(5, 625, 30, 15), 0, 0, 0, "Performance Meter (drawing time in milliseconds)");
    new BitmapButton(c, rectFromSize(847, 594, 30, 30), 235, 235, 2, "Cancel the filter");
    new BitmapButton(c, rectFromSize(799, 594, 30, 30), 202, 202, 1, "Apply the filter");
    new LinkLabel(c, RECT{697, 8, 0, 0}, "www.oakhurst.example", 1029, "Visit Oakhurst Plugins Home Page");
    previewArea = new PreviewArea(c, context, RECT{5, 21, 605, 621}, rectFromSize(5, 625, 30, 15), 2001);
    busyIndicator = new BusyIndicator(c, context, rectFromSize(365, 7, 180, 0), 130);
}

// Nearest samples of the image; enough to find one's way in a test.
void PreviewSession::fillThumbnail() {
    for (int r = 0; r < navigator->thumbHeight; ++r) {
        for (int col = 0; col < navigator->thumbWidth; ++col) {
            const int sy = image.height * r / navigator->thumbHeight;
            const int sx = col * image.width / navigator->thumbWidth;
            const size_t at = (static_cast<size_t>(sy) * image.width + sx) * image.planes;
            if (at + 2 < image.pixels.size())
                navigator->setPixel(image.pixels[at], image.pixels[at + 1], image.pixels[at + 2], r, col);
        }
    }
}

void PreviewSession::initialise(HWND window) {
    dialog = window;
    context->dialog = link;
    sizeClientArea(window);
    frameContext.windowDC = GetDC(window);
    const RECT status = rectFromSize(55, 626, 450, 14);
    frame->attach(window, 117, 120, &status);
    createControls();
    // the factory preset, as the hidden preset list loads it
    std::memcpy(context->block, defaultParameterBlock, parameterBlockSize);
    job->syncParameters(false);
    job->pushParametersToControls();
    ReleaseDC(window, frameContext.windowDC);
    frameContext.windowDC = nullptr;
}

void PreviewSession::command(WPARAM code) {
    switch (code) {
    case 1:
    case 2:
        end();
        return;
    case 2300:
        if (previewCheck->getValue() == 0)
            job->engine.previewResetPending = 0;
        break;
    case 2400:
    case 2500: {
        // the zoom boxes act as a pair
        ImageCheckBox* clicked = code == 2400 ? zoom100Check : zoom200Check;
        ImageCheckBox* other = code == 2400 ? zoom200Check : zoom100Check;
        other->setValue(clicked->getValue() == 2 ? 0 : 2);
        other->refresh();
        break;
    }
    default:
        break;
    }
    if (runFilter(*job) != resultSuccess)
        end();
    else
        job->engine.previewResetPending = 1;
}

void PreviewSession::paint() {
    // the meter of a paint reports only a run made during it
    if (previewArea)
        previewArea->startTick = 0;
    frame->beginPaint();
    frame->paintAll();
    frame->endPaint();
    if (modal && afterFirstPaint) {
        void (*callback)(PreviewSession&) = afterFirstPaint;
        afterFirstPaint = nullptr;
        callback(*this);
    }
}

void PreviewSession::end() {
    if (modal)
        EndDialog(dialog, 0);
    else
        DestroyWindow(dialog);
    delete busyIndicator;
    busyIndicator = nullptr;
    if (!modal)
        dialog = nullptr;
}
