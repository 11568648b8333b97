/*
 * Draws the image's thumbnail with a movable frame that marks the part the preview shows, and
 * turns the frame's position and the zoom into the preview's source origin. setPixel writes into a
 * padded 24-bit buffer, which paint copies into the display bitmap with SetDIBits, outlines and
 * blits. A drag starts on a press inside the drawn frame and lasts until release or a change of
 * button state; each move notifies the window. getValue and setValue pack the frame's corner into
 * one integer. viewOrigin refits the frame whenever the zoom changes.
 */
#include "plugin/dialog/Navigator.h"

#include <algorithm>

#include "plugin/dialog/Backdrop.h"
#include "plugin/dialog/DisplayBitmap.h"
#include "skin/Drawing.h"

namespace {

// The frame is never narrower than this, nor closer than 2 pixels to the border.
constexpr int smallestFrame = 10;
constexpr int borderGap = 2;

// DIB rows are padded to whole 32-bit words.
int rowBytesFor(int width) {
    // For example, width 150 needs 450 bytes, rounded up to 452.
    return (width * 3 + 3) & ~3;
}

}  // namespace

// One axis of the view. The frame's first position shows the image's first
// pixel and the 100% frame's last position its last ones. A smaller frame
// travels further; that extra travel shifts the enlarged display, up to the
// point where it shows the image's last pixels.
Navigator::AxisView Navigator::axisView(int position, int thumbSide, int baseFrame, int frameSide, int sourceSide,
                                        int previewSide, int zoom) {
    // Only as much of the source as the preview shows can scroll; a source smaller than the
    // preview has no travel.
    const int visible = std::min(previewSide, sourceSide);
    const int lastFull = thumbSide - baseFrame - borderGap;
    const int lastSmall = thumbSide - frameSide - borderGap;
    AxisView view;
    // Position in thousandths between borderGap and the 100% frame's last position: thumb 150 and
    // base frame 50 give lastFull 98, so position 50 gives 48 * 1000 / 96 = 500; max(..., 1) keeps
    // the divisor from being zero.
    view.permille = (position - borderGap) * 1000 / std::max(lastFull - borderGap, 1);
    // Clamped to 0..1000, so the origin runs from 0 to sourceSide - visible; source 1000, visible
    // 600 and permille 500 give 200.
    view.origin = (sourceSide - visible) * std::min(std::max(view.permille, 0), 1000) / 1000;
    // How much wider the zoomed display is than the preview: visible 600 at 200% gives 1200 - 600
    // = 600.
    const int furthestShift = std::max(visible * zoom / 100 - previewSide, 0);
    // Only past lastFull, and only when the smaller frame can travel further, does extra grow
    // linearly, reaching furthestShift at lastSmall.
    if (position > lastFull && lastSmall > lastFull)
        view.extra = (std::min(position, lastSmall) - lastFull) * furthestShift / (lastSmall - lastFull);
    return view;
}

void thumbnailSize(int imageWidth, int imageHeight, int& width, int& height) {
    imageWidth = std::max(imageWidth, 1);
    imageHeight = std::max(imageHeight, 1);
    // The longer side takes largestThumbnailSide and the other side is scaled in proportion.
    if (imageWidth > imageHeight) {
        width = largestThumbnailSide;
        height = imageHeight * largestThumbnailSide / imageWidth;
    } else {
        width = imageWidth * largestThumbnailSide / imageHeight;
        height = largestThumbnailSide;
    }
    // a very long and thin image still gets a strip that can be seen and framed
    width = std::max(width & ~3, minimumThumbnailSide);
    // Both sides are rounded down to a multiple of 4 before the minimum is applied.
    height = std::max(height & ~3, minimumThumbnailSide);
}

Navigator::Navigator(FrameContext* owner, const CreateArgs& args)
    : Control(owner, args.statusText), previewWidth(args.previewWidth), previewHeight(args.previewHeight) {
    commandId = args.commandId;
    // an empty image would divide by zero below
    sourceWidth = std::max(args.sourceWidth, 1);
    sourceHeight = std::max(args.sourceHeight, 1);
    const RECT& area = args.rect;
    // The size is raised to at least minimumThumbnailSide, so rect can be larger than args.rect.
    thumbWidth = std::max(static_cast<int>(area.right - area.left), minimumThumbnailSide);
    thumbHeight = std::max(static_cast<int>(area.bottom - area.top), minimumThumbnailSide);
    rect = RECT{area.left, area.top, area.left + thumbWidth, area.top + thumbHeight};

    // The 100% frame covers previewWidth of sourceWidth, scaled to the thumbnail, at least
    // smallestFrame and leaving 2 pixels on each side: thumb 150, preview 600 and source 1800 give
    // 50.
    baseFrameWidth = std::min(std::max(thumbWidth * previewWidth / sourceWidth, smallestFrame), thumbWidth - 4);
    baseFrameHeight = std::min(std::max(thumbHeight * previewHeight / sourceHeight, smallestFrame), thumbHeight - 4);
    frameWidth = baseFrameWidth;
    frameHeight = baseFrameHeight;
    drawnFrame = RECT{0, 0, baseFrameWidth, baseFrameHeight};

    // paint draws nothing while memoryDC is null.
    createDisplayBitmap(frame->window, thumbWidth, thumbHeight, bitmapInfo.bmiHeader, bitmap, memoryDC);

    // Rows are padded the way SetDIBits reads them.
    const int bytes = rowBytesFor(thumbWidth) * thumbHeight;
    pixels = new unsigned char[static_cast<size_t>(bytes)];
    // The buffer starts in the backdrop colour, in the blue-green-red byte order that DIBs use,
    // until fillThumbnail writes pixels.
    for (int i = 0; i + 2 < bytes; i += 3) {
        pixels[i] = backdropBlue;
        pixels[i + 1] = backdropGreen;
        pixels[i + 2] = backdropRed;
    }
}

Navigator::~Navigator() {
    delete[] pixels;
    if (memoryDC)
        DeleteDC(memoryDC);
    if (bitmap)
        DeleteObject(bitmap);
}

int Navigator::getValue() {
    // Nine bits per axis, x in bits 0-8 and y in bits 9-17: x 20 and y 3 give 3 * 512 + 20 = 1556;
    // coordinates above 511 lose their high bits.
    return ((frameY & 0x1FF) << 9) | (frameX & 0x1FF);
}

void Navigator::setValue(int v) {
    frameX = v & 0x1FF;
    frameY = (v >> 9) & 0x1FF;
}

void Navigator::setPixel(int red, int green, int blue, int row, int column) {
    if (row < 0 || row >= thumbHeight || column < 0 || column >= thumbWidth)
        return;
    unsigned char* pixel = pixels + row * rowBytesFor(thumbWidth) + column * 3;
    pixel[0] = static_cast<unsigned char>(blue);
    pixel[1] = static_cast<unsigned char>(green);
    pixel[2] = static_cast<unsigned char>(red);
}

// The frame's size at this zoom, and its position brought back inside the thumbnail.
void Navigator::fitFrame(int zoom) {
    // Integer steps in this order: 600 * 150 / 1800 = 50, then * 100 / 200 = 25 at 200%.
    frameWidth = previewWidth * thumbWidth / sourceWidth * 100 / zoom;
    frameHeight = previewHeight * thumbHeight / sourceHeight * 100 / zoom;
    frameWidth = std::min(std::max(frameWidth, smallestFrame), thumbWidth - 4);
    frameHeight = std::min(std::max(frameHeight, smallestFrame), thumbHeight - 4);
    // After resizing, the frame is moved back to at least 2 pixels from the border.
    frameX = std::min(std::max(frameX, borderGap), thumbWidth - frameWidth - borderGap);
    frameY = std::min(std::max(frameY, borderGap), thumbHeight - frameHeight - borderGap);
}

void Navigator::viewOrigin(int zoom, int& originX, int& originY, int& extraX, int& extraY) {
    // A zoom below 1 is read as 100.
    if (zoom < 1)
        zoom = 100;
    // The frame is refitted and redrawn only when the zoom changes, not on every call.
    if (zoom != lastZoom) {
        lastZoom = zoom;
        fitFrame(zoom);
        refresh();
    }
    const AxisView across = axisView(frameX, thumbWidth, baseFrameWidth, frameWidth, sourceWidth, previewWidth, zoom);
    const AxisView down =
        axisView(frameY, thumbHeight, baseFrameHeight, frameHeight, sourceHeight, previewHeight, zoom);
    originX = across.origin;
    originY = down.origin;
    extraX = across.extra;
    extraY = down.extra;
}

void Navigator::paint(HDC dc) {
    if (!dc || !memoryDC)
        return;
    SetDIBits(memoryDC, bitmap, 0, static_cast<UINT>(thumbHeight), pixels, &bitmapInfo, DIB_RGB_COLORS);
    drawnFrame = RECT{frameX, frameY, frameX + frameWidth, frameY + frameHeight};
    // When lastZoom is 99 the movable frame is not outlined; only the border is drawn.
    if (lastZoom != 99)
        drawOutlineFrame(memoryDC, drawnFrame.left, drawnFrame.top, drawnFrame.right, drawnFrame.bottom);
    drawOutlineFrame(memoryDC, 2, 2, thumbWidth - 2, thumbHeight - 2);
    BitBlt(dc, rect.left, rect.top, thumbWidth, thumbHeight, memoryDC, 0, 0, SRCCOPY);
}

// A drag step: the frame follows the pointer, kept 2 pixels inside the border.
int Navigator::dragTo(HWND window, WPARAM wParam, POINT point) {
    // Any button state other than the left button alone ends the drag, for example the left button
    // with Shift held.
    if (wParam != MK_LBUTTON) {
        dragging = 0;
        return 0;
    }
    // The new corner is the corner at the press plus the pointer's travel since the press.
    int newX = std::max(dragStartFrameX + static_cast<int>(point.x) - dragStartMouseX, borderGap);
    int newY = std::max(dragStartFrameY + static_cast<int>(point.y) - dragStartMouseY, borderGap);
    newX = std::min(newX, thumbWidth - frameWidth - borderGap);
    newY = std::min(newY, thumbHeight - frameHeight - borderGap);
    // Returning 0 when nothing moved lets handleMouse update the status text instead.
    if (newX == frameX && newY == frameY)
        return 0;
    frameX = newX;
    frameY = newY;
    refresh();
    // The status text shows only while the pointer is still over the navigator.
    if (hitRect(rect.left, rect.top, rect.right, rect.bottom, point))
        showStatus(StatusText::primary);
    notify(window);
    return 1;
}

int Navigator::handleMouse(HWND window, UINT message, WPARAM wParam, POINT point) {
    switch (message) {
    case WM_MOUSEMOVE:
        if (dragging && dragTo(window, wParam, point))
            return 1;
        showStatus(hitRect(rect.left, rect.top, rect.right, rect.bottom, point) ? StatusText::primary
                                                                                : StatusText::none);
        return 0;
    case WM_LBUTTONDOWN:
        // drawnFrame is in thumbnail coordinates, so it is offset by rect's corner before being
        // compared with the pointer.
        if (hitRect(drawnFrame.left + rect.left, drawnFrame.top + rect.top, drawnFrame.right + rect.left,
                    drawnFrame.bottom + rect.top, point)) {
            dragging = 1;
            dragStartFrameX = frameX;
            dragStartFrameY = frameY;
            dragStartMouseX = point.x;
            dragStartMouseY = point.y;
        }
        return 0;
    case WM_LBUTTONUP:
        dragging = 0;
        return 0;
    default:
        return 0;
    }
}
