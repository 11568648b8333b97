// One progress line on standard error for a whole batch: the file's number,
// its name and a bar of its rows, fitted to the terminal's width. Drawn only
// when standard error is a terminal; failures are reported either way.
#pragma once

#include <cstdint>
#include <string>

void startProgress(int fileNumber, int fileCount, const std::string& name);
// The plug-in's progress callback: rows done out of the total.
void showProgress(int32_t done, int32_t total);
void showWriting();
// A message on a line of its own; the bar goes on below it.
void reportProblem(const std::string& message);
// Ends the bar's line, if one was drawn.
void finishProgress();

// The line as drawn at `columns` wide, for a file `percent` done (-1: writing).
std::string progressLine(int fileNumber, int fileCount, const std::string& name, int percent, int columns);
