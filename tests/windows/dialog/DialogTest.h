// The fixture of the dialog tests: a test dialog over an image, with the
// mouse messages a user causes and the pixels the user sees.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "PreviewSession.h"

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the test dialog over image; the factory preset is loaded.
    void openDialog(const TestImage& image);
    // A mouse message at (x, y) as the dialog procedure hands it on: to the
    // frame's routing. Returns what the routing returned.
    int mouse(UINT message, int x, int y, WPARAM keys = 0);
    // Posts a mouse message to the dialog, for a run to find in the queue.
    void postMouse(UINT message, int x, int y, WPARAM keys);
    // The WM_SKIN_COMMAND codes posted so far, taken off the queue.
    std::vector<WPARAM> commands();
    // Paints the dialog now, through its procedure.
    void paintNow();
    COLORREF windowPixel(int x, int y);
    // Whether every pixel of rect shows the background tile.
    bool showsBackground(const RECT& rect);

    std::unique_ptr<PreviewSession> session;
};
