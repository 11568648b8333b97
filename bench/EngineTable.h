// The engine's speed table, shared by the Linux benchmark and its Windows
// build: the plain per-pixel engine, the row engine in each kernel form and
// the plug-in's final run on a preview-sized and a large photo-like image,
// every form's result held to the plain engine's bytes.
#pragma once

#include <chrono>

#include "Image.h"

constexpr int previewSide = 600;
constexpr int finalWidth = 5000;
constexpr int finalHeight = 3000;
// rows the dialog's preview hands the engine between its polls
constexpr int previewChunkRows = 16;

// A picture the table smooths, and what it is.
struct TablePicture {
    const char* name = "";
    Image image;
};

// The synthetic photo-like image, or the real photo when `photo`, of the
// size; false, and why on stderr, when the real photo cannot be read.
bool tablePicture(bool photo, int width, int height, TablePicture& picture);

struct Timing {
    double seconds;
    bool ok;
};

template <typename Run>
Timing timed(const Run& run) {
    const auto start = std::chrono::steady_clock::now();
    const bool ok = run();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return {elapsed.count(), ok};
}

// The build type and the kernel forms this processor runs.
void printBuildAndForms(const char* buildType);
// What handing a pass to the helpers costs.
void printWakeUpCost(int threads);
// The whole table: both sizes, each as the synthetic image and as the real
// photo, at radii 0, 40 and 100, on one thread and on
// `cores`; `quick` leaves out the large image's plain runs. False when a run
// failed or the forms disagree.
bool printEngineTable(bool quick, int cores);
// The single cases, when the command line asks for one: the row engine's
// preview alone, RUNS times over, in the kernel form named FORM ("AVX2", ...)
// or the fastest, a steady load to profile; or the final run alone through
// the plug-in's entry points, RUNS times; on the real photo when the last
// argument is "photo":
//   --preview RADIUS THREADS RUNS [FORM] [photo]
//   --final RADIUS THREADS RUNS [WIDTH HEIGHT] [photo]
// True when it asked for one, with the case's exit code in `exitCode`.
bool runSingleCase(int argc, char** argv, int& exitCode);
