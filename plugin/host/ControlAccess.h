// How the parameter packing reaches the value of the control at a list position
// of the dialog's frame. The dialog side installs these when it builds its
// controls; portable code and native tests never see a window.
#pragma once

#include <cstdint>

class SkinFrame;

struct ControlAccess {
    // The value of control `index`, or false when the frame has no such control.
    bool (*getValue)(SkinFrame* frame, int index, int32_t& value) = nullptr;
    void (*setValue)(SkinFrame* frame, int index, int32_t value) = nullptr;
};

extern ControlAccess controlAccess;
