// A progress bar on standard error, fed by the plug-in's progress callback.
#pragma once

#include <cstdint>

void showProgress(int32_t done, int32_t total);
// Ends the bar's line, if one was drawn; a completed run shows a full bar.
void finishProgress(bool completed);
