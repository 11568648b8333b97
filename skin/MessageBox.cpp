/*
 * Passes the call straight to MessageBoxA and returns the button pressed.
 */
#include "skin/MessageBox.h"

int systemMessageBox(HWND owner, const char* text, const char* caption, UINT type) {
    return MessageBoxA(owner, text, caption, type);
}
