#include "ProgressBar.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int usualColumns = 80;
constexpr int widestBar = 40;
constexpr int narrowestBar = 10;
const char eraseToLineEnd[] = "\x1b[K";

struct ProgressState {
    bool enabled = false;
    bool drawn = false;
    int fileNumber = 0;
    int fileCount = 0;
    std::string name;
};

ProgressState state;

int terminalColumns() {
    winsize size{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    const char* columns = std::getenv("COLUMNS");
    const int fromEnvironment = columns ? std::atoi(columns) : 0;
    return fromEnvironment > 0 ? fromEnvironment : usualColumns;
}

// The name's end, which tells files apart better than its start.
std::string shortened(const std::string& name, int room) {
    if (static_cast<int>(name.size()) <= room)
        return name;
    if (room < 4)
        return "";
    return "..." + name.substr(name.size() - (room - 3));
}

void draw(int percent) {
    if (!state.enabled)
        return;
    const std::string line = progressLine(state.fileNumber, state.fileCount, state.name, percent, terminalColumns());
    std::fprintf(stderr, "\r%s%s", line.c_str(), eraseToLineEnd);
    std::fflush(stderr);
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
    const int nameRoom = std::max(room - fixed - (percent < 0 ? 0 : narrowestBar), 0);
    const std::string shownName = shortened(name, nameRoom);
    std::string line = counter + shownName;
    if (percent >= 0) {
        const int barWidth = std::clamp(room - fixed - static_cast<int>(shownName.size()), 0, widestBar);
        const int filled = barWidth * std::clamp(percent, 0, 100) / 100;
        line += " [" + std::string(filled, '#') + std::string(barWidth - filled, '.') + "]";
    }
    line += tail;
    return line.substr(0, room);
}

void startProgress(int fileNumber, int fileCount, const std::string& name) {
    state.enabled = isatty(STDERR_FILENO);
    state.fileNumber = fileNumber;
    state.fileCount = fileCount;
    state.name = name;
    draw(0);
}

void showProgress(int32_t done, int32_t total) {
    if (total > 0)
        draw(static_cast<int>(static_cast<int64_t>(done) * 100 / total));
}

void showWriting() {
    draw(-1);
}

void reportProblem(const std::string& message) {
    if (state.drawn)
        std::fprintf(stderr, "\r%s", eraseToLineEnd);
    std::fprintf(stderr, "glissade: %s\n", message.c_str());
    state.drawn = false;
}

void finishProgress() {
    if (!state.drawn)
        return;
    std::fputs("\n", stderr);
    state.drawn = false;
}
