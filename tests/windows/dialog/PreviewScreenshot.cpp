// The test dialog over a photograph, saved as a picture after its first paint:
//
//   preview-test-dialog image.png shot.png
//
// The pointer is put over the radius knob first, so the picture shows a
// status text as well.
#include <windows.h>

#include <string>

#include "PreviewSession.h"
#include "WicImageFile.h"
#include "WindowCapture.h"

namespace {

const char* shotPath = nullptr;
bool saved = false;

void takeShot(PreviewSession& session) {
    const int knobX = session.radiusSlider->left + session.radiusSlider->value;
    session.frame.routeMouse(session.dialog, WM_MOUSEMOVE, 0, MAKELPARAM(knobX, session.radiusSlider->top));
    std::string error;
    saved = saveWindowPicture(session.dialog, shotPath, error);
    session.end();
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    if (__argc < 3)
        return 2;
    shotPath = __argv[2];
    Image photo;
    std::string error;
    if (!readColourImage(__argv[1], photo, error) || photo.channels < 3)
        return 3;
    TestImage image;
    image.width = photo.width;
    image.height = photo.height;
    image.planes = photo.channels;
    image.pixels = photo.pixels;
    PreviewSession session(image);
    session.runModal(takeShot);
    return saved ? 0 : 1;
}
