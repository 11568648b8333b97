#include "ProgressBar.h"

#include <cstdio>

namespace {

constexpr int barWidth = 40;
bool barDrawn = false;

}  // namespace

void showProgress(int32_t done, int32_t total) {
    if (total <= 0)
        return;
    const int64_t percent = static_cast<int64_t>(done) * 100 / total;
    const int filled = static_cast<int>(percent * barWidth / 100);
    char bar[barWidth + 1];
    for (int i = 0; i < barWidth; ++i)
        bar[i] = i < filled ? '#' : '.';
    bar[barWidth] = '\0';
    std::fprintf(stderr, "\rsmoothing [%s] %3d%%", bar, static_cast<int>(percent));
    std::fflush(stderr);
    barDrawn = true;
}

void finishProgress(bool completed) {
    if (!barDrawn)
        return;
    // the host is told of progress every 32 rows, so the last report falls short of the end
    if (completed)
        showProgress(1, 1);
    std::fputs("\n", stderr);
    barDrawn = false;
}
