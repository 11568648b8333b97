/*
 * Builds a test copy of the filter dialog over a TestImage. The constructor fills a FilterRecord
 * with the image's pixels, an output buffer of the same size and an optional mask, creates the
 * plug-in context and the job, and gives the job preview room of three values per pixel. When the
 * template's window arrives, initialise links the context to the dialog, creates the controls,
 * fills the thumbnail and loads the factory preset into them. Each skin command other than Apply
 * or Cancel re-runs the filter, and the session ends if a run fails. A modal session posts itself
 * a message after painting, so its callback runs once, outside any paint.
 */
#include "PreviewSession.h"

#include <cstring>

#include "plugin/dialog/DialogLinks.h"
#include "plugin/host/RunFilter.h"
#include "plugin/settings/ParameterBlock.h"
#include "skin/Drawing.h"

namespace {

constexpr const char* sessionTemplate = "PREVIEWTEST";
// Posted after the first paint of a modal session, for its callback.
constexpr UINT afterPaintMessage = WM_APP + 1;

// Sizes the outer frame so that the client area, not the whole window, measures mainDialogWidth by
// mainDialogHeight, with the borders worked out from the window's own style and extended style.
void sizeClientArea(HWND window) {
    RECT outer = {0, 0, mainDialogWidth, mainDialogHeight};
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrA(window, GWL_EXSTYLE)));
    SetWindowPos(window, nullptr, 10, 10, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOZORDER | SWP_NOREDRAW);
}

// Returns only the top 8 bits of the new state, so the result lies in 0..255.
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
    // A fixed seed makes every call with the same size give the same pixels.
    uint32_t state = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &image.pixels[(static_cast<size_t>(y) * width + x) * planes];
            // a bright disc on a ramp, with noise on top
            const int dx = x - width / 2, dy = y - height / 2;
            // Inside the disc when the distance from the centre is under width / 3: for width 90,
            // (dx² + dy²) * 9 < 8100 means a radius of 30.
            const int disc = (dx * dx + dy * dy) * 9 < width * width ? 90 : 0;
            for (int c = 0; c < 3; ++c) {
                // At x = 0, y = 0, c = 0 and outside the disc, v = 40 + noise, where noise % 41 -
                // 20 lies in -20..20, so v lies in 20..60 before clamping.
                const int v = 40 + (x * 120) / width + (c * y * 60) / height + disc +
                              static_cast<int>(nextNoise(state) % 41) - 20;
                p[c] = static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
            }
            // A fourth plane holds a ramp from 0 at the left column to 255 at the right one. For
            // width 1 the divisor is 1, which avoids dividing by zero.
            if (planes > 3)
                p[3] = static_cast<uint8_t>(x * 255 / (width > 1 ? width - 1 : 1));
        }
    }
    return image;
}

PreviewSession::PreviewSession(const TestImage& source)
    : SkinDialog(GetModuleHandleA(nullptr)), image(source), link(frame, controls) {
    output.resize(image.pixels.size());
    record.imageSize.h = static_cast<int16_t>(image.width);
    record.imageSize.v = static_cast<int16_t>(image.height);
    record.planes = static_cast<int16_t>(image.planes);
    // An image that has only a size hands the job a null input.
    record.inData = image.pixels.empty() ? nullptr : image.pixels.data();
    record.inRowBytes = image.width * image.planes;
    record.outData = output.data();
    record.outRowBytes = record.inRowBytes;
    // The mask has one byte per pixel, so its rows are width bytes with no planes factor.
    if (!image.mask.empty()) {
        record.haveMask = 1;
        record.maskData = image.mask.data();
        record.maskRowBytes = image.width;
    }
    context = new PlugInContext(&record, productRegistryKey, productBlockId, productBlockTag, ParameterLayout,
                                parameterBlockSize);
    context->planes = image.planes;
    context->imageWidth = image.width;
    context->imageHeight = image.height;
    job = new FilterJob(context);

    // an image without pixels has only its size: enough to place a region
    if (!image.pixels.empty()) {
        // Three int16 values per pixel of the whole image.
        previewValues.assign(static_cast<size_t>(image.width) * image.height * 3, 0);
        job->engine.previewValues = previewValues.data();
        job->engine.previewValueCount = previewValues.size();
    }
}

// The destructor destroys only a modeless window here, because a modal one has already ended with
// its loop. It clears context->dialog before detaching, so the job no longer reaches the link. The
// job goes before the context it was built on.
PreviewSession::~PreviewSession() {
    if (dialog && !modal)
        DestroyWindow(dialog);
    controls.busyIndicator.reset();
    context->dialog = nullptr;
    job->detach();
    delete job;
    delete context;
}

bool PreviewSession::open() {
    HWND window = openModeless(sessionTemplate, nullptr);
    if (!window)
        return false;
    // The window is shown without taking the focus from the test.
    ShowWindow(window, SW_SHOWNOACTIVATE);
    return true;
}

INT_PTR PreviewSession::runModal(void (*callback)(PreviewSession&)) {
    // Both fields are set before the loop starts, because paintOver and end read them during it.
    modal = true;
    afterFirstPaint = callback;
    return SkinDialog::runModal(sessionTemplate, nullptr);
}

// Nearest samples of the image; enough to find one's way in a test.
void PreviewSession::fillThumbnail() {
    for (int r = 0; r < navigator->thumbHeight; ++r) {
        for (int col = 0; col < navigator->thumbWidth; ++col) {
            // Nearest sample: for an image 300 high and a thumbnail 200 high, row 100 reads source
            // row 300*100/200 = 150.
            const int sy = image.height * r / navigator->thumbHeight;
            const int sx = col * image.width / navigator->thumbWidth;
            const size_t at = (static_cast<size_t>(sy) * image.width + sx) * image.planes;
            // Skips any sample whose three bytes lie past the pixels, for example when the image
            // has only a size.
            if (at + 2 < image.pixels.size())
                navigator->setPixel(image.pixels[at], image.pixels[at + 1], image.pixels[at + 2], r, col);
        }
    }
}

void PreviewSession::initialise(HWND window) {
    dialog = window;
    context->dialog = &link;
    sizeClientArea(window);
    // The DC is held while the controls are created and the preset is pushed into them. It is
    // released and nulled afterwards so that no later step uses it.
    frameContext.windowDC = GetDC(window);
    const RECT status = rectFromSize(statusLine.x, statusLine.y, statusLine.width, statusLine.height);
    frame.attach(window, backgroundPicture, linkCursorId, &status);
    createMainDialogControls(frameContext, *context, controls);
    fillThumbnail();
    // the factory preset, as the hidden preset list loads it
    std::memcpy(context->block, defaultParameterBlock, parameterBlockSize);
    job->syncParameters(false);
    job->pushParametersToControls();
    ReleaseDC(window, frameContext.windowDC);
    frameContext.windowDC = nullptr;
}

void PreviewSession::onSkinCommand(HWND, WPARAM code) {
    switch (code) {
    // Apply and Cancel end the session without another run.
    case commandApply:
    case commandCancel:
        end();
        return;
    case commandPreviewSwitch:
        if (!previewCheck->checked())
            job->engine.previewResetPending = 0;
        break;
    case commandZoom100:
    case commandZoom200: {
        // the zoom boxes act as a pair
        ImageCheckBox* clicked = code == commandZoom100 ? zoom100Check : zoom200Check;
        ImageCheckBox* other = code == commandZoom100 ? zoom200Check : zoom100Check;
        // Clicking 100% so that it is checked leaves 200% unchecked, and the reverse.
        other->setChecked(!clicked->checked());
        other->refresh();
        break;
    }
    default:
        break;
    }
    // Every other command falls through to a run, and a failed run closes the dialog.
    if (runFilter(*job) != resultSuccess)
        end();
    else
        job->engine.previewResetPending = 1;
}

INT_PTR PreviewSession::onCommand(HWND, WPARAM wParam) {
    // Enter and Esc come here as IDOK and IDCANCEL.
    if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
        end();
    return TRUE;
}

void PreviewSession::beforePaint() {
    // the meter of a paint reports only a run made during it
    if (previewArea)
        previewArea->startTick = 0;
}

void PreviewSession::paintOver(HDC) {
    // Posting instead of calling lets the paint finish before the callback runs. The message is
    // posted after every paint while a callback is pending.
    if (modal && afterFirstPaint)
        PostMessageA(dialog, afterPaintMessage, 0, 0);
}

INT_PTR PreviewSession::onMessage(HWND window, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_TIMER:
        if (busyIndicator)
            busyIndicator->advance(-1);
        // The timer fires once: it moves the indicator a step and then removes itself.
        KillTimer(window, busyTimerId);
        return TRUE;
    case WM_XBUTTONUP:
        // XBUTTON2 passes true and XBUTTON1 passes false.
        link.restoreSettings(*job, HIWORD(wParam) == XBUTTON2);
        return TRUE;
    case afterPaintMessage:
        if (afterFirstPaint) {
            void (*callback)(PreviewSession&) = afterFirstPaint;
            // The callback is cleared before the call, so a paint caused inside the callback does
            // not run it again.
            afterFirstPaint = nullptr;
            callback(*this);
        }
        return TRUE;
    default:
        return FALSE;
    }
}

void PreviewSession::end() {
    close(0);
    controls.busyIndicator.reset();
    // A modeless session forgets its window, so the destructor does not destroy it a second time.
    if (!modal)
        dialog = nullptr;
}
