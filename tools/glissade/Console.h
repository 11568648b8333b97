// Where the tool's text goes: standard output or standard error, written so
// that the user's terminal or console shows it right. Text is UTF-8 inside
// the tool.
#pragma once

#include <string>

enum class TextStream { output, errors };

void printText(TextStream stream, const std::string& text);
// True when standard error is a terminal (a progress bar helps someone watching it).
bool errorsGoToTerminal();
// The terminal's width in columns, 0 when it does not say.
int terminalColumns();
