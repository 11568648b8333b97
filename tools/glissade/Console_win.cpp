// A console shows any character when given UTF-16 through WriteConsoleW,
// whatever its code page. Redirected output (a file, a pipe) gets UTF-8,
// which keeps every character of a file name; a console code page would lose
// those it lacks.
#include <windows.h>

#include "Console.h"
#include "WideText_win.h"

namespace {

HANDLE handleOf(TextStream stream) {
    return GetStdHandle(stream == TextStream::output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

bool isConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode);
}

// The progress bar redraws its line with "\r" and an erase-to-end sequence,
// which a console understands once asked to (Windows 10 and later).
bool consoleTakesEscapes(HANDLE handle) {
    DWORD mode = 0;
    if (!GetConsoleMode(handle, &mode))
        return false;
    return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 ||
           SetConsoleMode(handle, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

}  // namespace

void printText(TextStream stream, const std::string& text) {
    const HANDLE handle = handleOf(stream);
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr)
        return;
    DWORD written = 0;
    if (isConsole(handle)) {
        const std::wstring wide = wideOf(text);
        WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    } else {
        WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }
}

bool errorsGoToTerminal() {
    const HANDLE handle = handleOf(TextStream::errors);
    return isConsole(handle) && consoleTakesEscapes(handle);
}

int terminalColumns() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleScreenBufferInfo(handleOf(TextStream::errors), &info))
        return 0;
    return info.srWindow.Right - info.srWindow.Left + 1;
}
