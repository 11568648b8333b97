// A top-level window run by a SkinFrame, as a dialog procedure would run it,
// so tests can send it the mouse messages a user causes and read pixels back.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "skin/Control.h"
#include "skin/SkinFrame.h"

constexpr int testWidth = 905;
constexpr int testHeight = 643;
constexpr uint32_t backgroundId = 117;

class SkinWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Sends a mouse message at (x, y) the way the dialog procedure hands it on:
    // to the frame's routing first. Returns what the routing returned.
    int mouse(UINT message, int x, int y, WPARAM keys = 0);
    // The WM_SKIN_COMMAND messages posted so far, taken off the queue.
    std::vector<WPARAM> commands();
    // Paints the window now, through the frame's paint sequence.
    void paintNow();
    COLORREF windowPixel(int x, int y);
    COLORREF backgroundPixel(int x, int y) const;
    // Whether every pixel of rect shows the background tile.
    bool showsBackground(const RECT& rect);

    FrameContext context;
    SkinFrame* frame = nullptr;
    HWND window = nullptr;
};

// A control that records what the frame does with it.
class ProbeControl : public Control {
public:
    ProbeControl(FrameContext* frame, int answer, std::vector<int>* log, int tag)
        : Control(frame, nullptr), answer(answer), log(log), tag(tag) {}
    ~ProbeControl() override { ++destroyed; }
    int handleMouse(HWND, UINT, WPARAM, POINT) override {
        log->push_back(tag);
        return answer;
    }
    void paint(HDC) override { log->push_back(100 + tag); }

    int answer;
    std::vector<int>* log;
    int tag;
    static int destroyed;
};

int pixelAt(HDC dc, int x, int y);
