/*
 * Pure arithmetic for the dialog: it blends thumbnail colours, writes the low-resolution warning
 * and centres the window in a work area.
 */
#include "MainDialogRules.h"

#include <cstdio>

#include "plugin/dialog/Backdrop.h"

void thumbnailColour(const uint8_t rgb[3], int alpha, int mask, int row, int column, uint8_t out[3]) {
    const int square = checkerGrey(column, row);
    const int backdrop[3] = {backdropRed, backdropGreen, backdropBlue};
    for (int c = 0; c < 3; ++c) {
        // For mask 128, channel 200 and backdrop 100: (128 * 200 + 127 * 100) / 255 = 150.
        const int selected = (mask * rgb[c] + (255 - mask) * backdrop[c]) / 255;
        // This result is then laid over the checker grey by alpha; alpha 0 shows only the square.
        out[c] = static_cast<uint8_t>(((255 - alpha) * square + alpha * selected) / 255);
    }
}

bool screenWarning(int screenWidth, int screenHeight, char* text, int size) {
    // Both sides must meet their limits, so 1280 x 720 still warns.
    if (screenWidth >= 1000 && screenHeight >= 740)
        return false;
    std::snprintf(text, static_cast<size_t>(size),
                  "You are using %i x %i screen resolution.\n It is not enough for this filter.", screenWidth,
                  screenHeight);
    return true;
}

void windowOrigin(const RECT& workArea, int windowWidth, int windowHeight, int& x, int& y) {
    const int roomX = workArea.right - workArea.left - windowWidth;
    const int roomY = workArea.bottom - workArea.top - windowHeight;
    // With no room to spare, the window sits at the work area's left or top edge.
    x = workArea.left + (roomX > 0 ? roomX / 2 : 0);
    y = workArea.top + (roomY > 0 ? roomY / 2 : 0);
}
