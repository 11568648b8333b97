/*
 * Draws one rewritable progress line on standard error, using state kept in a single file-scope
 * object. startProgress sets the file and decides, per file, whether to draw at all. showProgress
 * and showWriting redraw over the line with a carriage return and erase-to-end. reportProblem and
 * finishProgress use the drawn flag to clear the bar or end its line without leaving stray text.
 */
#include "ProgressBar.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "Console.h"

namespace {

constexpr int usualColumns = 80;
constexpr int widestBar = 40;
constexpr int narrowestBar = 10;
const char eraseToLineEnd[] = "\x1b[K";

struct ProgressState {
    bool enabled = false;
    // True while a bar sits on the current line, so later output knows to clear it or move below
    // it.
    bool drawn = false;
    int fileNumber = 0;
    int fileCount = 0;
    std::string name;
};

ProgressState state;

// Uses the terminal's own width first, then COLUMNS, then 80.
int columnsForBar() {
    if (const int columns = terminalColumns(); columns > 0)
        return columns;
    const char* columns = std::getenv("COLUMNS");
    const int fromEnvironment = columns ? std::atoi(columns) : 0;
    return fromEnvironment > 0 ? fromEnvironment : usualColumns;
}

// The name's end, which tells files apart better than its start.
std::string shortened(const std::string& name, int room) {
    if (static_cast<int>(name.size()) <= room)
        return name;
    // With under four columns the "..." alone would fill the space, so nothing is shown;
    // "holiday-photo.png" in 10 columns becomes "...oto.png".
    if (room < 4)
        return "";
    return "..." + name.substr(name.size() - (room - 3));
}

void draw(int percent) {
    if (!state.enabled)
        return;
    const std::string line = progressLine(state.fileNumber, state.fileCount, state.name, percent, columnsForBar());
    printText(TextStream::errors, "\r" + line + eraseToLineEnd);
    state.drawn = true;
}

}  // namespace

std::string progressLine(int fileNumber, int fileCount, const std::string& name, int percent, int columns) {
    // the last column stays free: writing into it makes some terminals wrap
    const int room = std::max(columns - 1, 1);
    const std::string counter = std::to_string(fileNumber) + "/" + std::to_string(fileCount) + " ";
    char percentText[16];
    std::snprintf(percentText, sizeof percentText, " %3d%%", std::clamp(percent, 0, 100));
    const std::string tail = percent < 0 ? std::string(" writing") : std::string(percentText);
    const int barOverhead = percent < 0 ? 0 : 3;
    const int fixed = static_cast<int>(counter.size() + tail.size()) + barOverhead;
    // Keeps room for the narrowest bar, so a long name cannot squeeze the bar below ten columns.
    const int nameRoom = std::max(room - fixed - (percent < 0 ? 0 : narrowestBar), 0);
    const std::string shownName = shortened(name, nameRoom);
    std::string line = counter + shownName;
    if (percent >= 0) {
        const int barWidth = std::clamp(room - fixed - static_cast<int>(shownName.size()), 0, widestBar);
        const int filled = barWidth * std::clamp(percent, 0, 100) / 100;
        line += " [" + std::string(filled, '#') + std::string(barWidth - filled, '.') + "]";
    }
    line += tail;
    // Cuts the line when the counter and tail alone are wider than the room.
    return line.substr(0, room);
}

void startProgress(int fileNumber, int fileCount, const std::string& name) {
    state.enabled = errorsGoToTerminal();
    state.fileNumber = fileNumber;
    state.fileCount = fileCount;
    state.name = name;
    draw(0);
}

void showProgress(int32_t done, int32_t total) {
    // A zero total draws nothing; done is widened so that done times 100 cannot overflow 32 bits.
    if (total > 0)
        draw(static_cast<int>(static_cast<int64_t>(done) * 100 / total));
}

void showWriting() {
    draw(-1);
}

void reportProblem(const std::string& message) {
    printText(TextStream::errors,
              (state.drawn ? std::string("\r") + eraseToLineEnd : std::string()) + "glissade: " + message + "\n");
    state.drawn = false;
}

void finishProgress() {
    // When nothing was drawn, for instance because output is not a terminal, no empty line is
    // added.
    if (!state.drawn)
        return;
    printText(TextStream::errors, "\n");
    state.drawn = false;
}
