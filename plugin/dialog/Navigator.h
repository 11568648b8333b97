// The thumbnail of the whole image with a frame that marks the part the preview
// shows. Dragging the frame chooses that part; its position is the control's
// value (x in bits 0-8, y in bits 9-17) and travels with the other settings.
#pragma once

#include "skin/Control.h"

// Neither side of the thumbnail is ever smaller than this, so even an image a
// hundred times wider than tall keeps a visible strip and a frame inside it.
constexpr int minimumThumbnailSide = 8;
constexpr int largestThumbnailSide = 200;

// The thumbnail's size for an image: the longer side 200, both sides a multiple
// of 4 and at least minimumThumbnailSide.
void thumbnailSize(int imageWidth, int imageHeight, int& width, int& height);

class Navigator : public Control {
public:
    struct CreateArgs {
        // The thumbnail's place and size; a side shorter than minimumThumbnailSide grows to it.
        RECT rect = {};
        // The part of the image the preview shows, and the whole image, in pixels.
        int previewWidth = 0, previewHeight = 0;
        int sourceWidth = 0, sourceHeight = 0;
        const char* statusText = nullptr;
        int commandId = 0;
    };
    Navigator(FrameContext* frame, const CreateArgs& args);
    ~Navigator() override;

    int handleMouse(HWND window, UINT message, WPARAM wParam, POINT point) override;
    void paint(HDC dc) override;
    int getValue() override;
    // Unchecked and not repainted: the next zoom change brings the frame back in range.
    void setValue(int v) override;

    // One thumbnail pixel; a position outside the thumbnail is ignored.
    void setPixel(int red, int green, int blue, int row, int column);

    // Adapts the frame to zoom (100 or 200) and reports the previewed part's
    // top-left image pixel and the shift of the enlarged display.
    void viewOrigin(int zoom, int& originX, int& originY, int& extraX, int& extraY);

    unsigned char* pixels = nullptr;
    int frameX = 0, frameY = 0;
    int thumbWidth = 0, thumbHeight = 0;
    int baseFrameWidth = 0, baseFrameHeight = 0;
    int frameWidth = 0, frameHeight = 0;
    int previewWidth = 0, previewHeight = 0;
    int sourceWidth = 0, sourceHeight = 0;
    int lastZoom = 99;  // 99: no view computed yet
    RECT drawnFrame = {};
    int dragging = 0;
    int dragStartFrameX = 0, dragStartFrameY = 0;
    int dragStartMouseX = 0, dragStartMouseY = 0;
    RECT rect = {};
    BITMAPINFO bitmapInfo = {};
    HBITMAP bitmap = nullptr;
    HDC memoryDC = nullptr;

private:
    struct AxisView {
        int permille = 0;  // frame position in thousandths of its travel, before clamping
        int origin = 0;    // first image pixel of the previewed part
        int extra = 0;     // shift of the enlarged display, in preview pixels
    };
    static AxisView axisView(int position, int thumbSide, int baseFrame, int frameSide, int sourceSide, int previewSide,
                             int zoom);
    void fitFrame(int zoom);
    int dragTo(HWND window, WPARAM wParam, POINT point);
};
