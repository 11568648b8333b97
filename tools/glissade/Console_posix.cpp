/*
 * Text goes out through stdio. The terminal checks and the width are asked of standard error,
 * where a progress bar would be drawn.
 */
#include "Console.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>

void printText(TextStream stream, const std::string& text) {
    std::fputs(text.c_str(), stream == TextStream::output ? stdout : stderr);
    if (stream == TextStream::errors)
        std::fflush(stderr);
}

bool errorsGoToTerminal() {
    return isatty(STDERR_FILENO);
}

int terminalColumns() {
    winsize size{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0)
        return size.ws_col;
    return 0;
}
