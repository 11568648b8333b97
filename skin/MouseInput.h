// Mouse messages as the controls receive them: decoded once, where the frame
// routes them.
#pragma once

#include <windows.h>

// The point a mouse message carries in its lParam, in the window's client
// coordinates: x in the low 16 bits, y in the high 16 bits, each signed as the
// system packs them, so a point left of or above the client area is negative.
inline POINT pointFrom(LPARAM lParam) {
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}
