/*
 * Hands target to ShellExecuteA with the open verb and returns its result as an integer.
 */
#include "skin/ShellOpen.h"

#include <shellapi.h>

INT_PTR openWithShell(HWND owner, const char* target, int showCommand) {
    return reinterpret_cast<INT_PTR>(ShellExecuteA(owner, "open", target, nullptr, nullptr, showCommand));
}
