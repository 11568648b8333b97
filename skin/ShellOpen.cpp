#include "skin/ShellOpen.h"

#include <shellapi.h>

namespace {

INT_PTR shellExecuteOpen(HWND owner, const char* target, int showCommand) {
    return reinterpret_cast<INT_PTR>(ShellExecuteA(owner, "open", target, nullptr, nullptr, showCommand));
}

} // namespace

ShellOpener shellOpener = shellExecuteOpen;

INT_PTR openWithShell(HWND owner, const char* target, int showCommand) {
    return shellOpener ? shellOpener(owner, target, showCommand) : 0;
}
