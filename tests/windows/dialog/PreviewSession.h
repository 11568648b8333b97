// A filter dialog for tests: an image handed over as a host would, the
// context, job and working buffers of one continue call, and a dialog built
// from a template with the filter dialog's controls in their fixed order.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "plugin/dialog/BusyIndicator.h"
#include "plugin/dialog/DialogLinks.h"
#include "plugin/dialog/Navigator.h"
#include "plugin/dialog/ParameterSlider.h"
#include "plugin/dialog/PreviewArea.h"
#include "plugin/host/FilterJob.h"
#include "plugin/host/FilterRecord.h"
#include "plugin/host/PlugInContext.h"
#include "skin/ImageCheckBox.h"
#include "skin/SkinFrame.h"

struct TestImage {
    int width = 0;
    int height = 0;
    int planes = 3;
    std::vector<uint8_t> pixels;  // rows of width * planes bytes
    std::vector<uint8_t> mask;    // width * height bytes, or empty
};

// A noisy image with soft shapes, the same for every call with the same size.
TestImage noisyImage(int width, int height, int planes);

class PreviewSession {
public:
    // The session's dialog is either modeless (open), driven by tests message
    // by message, or modal (runModal), as the screenshot program runs it.
    explicit PreviewSession(const TestImage& image);
    ~PreviewSession();
    PreviewSession(const PreviewSession&) = delete;
    PreviewSession& operator=(const PreviewSession&) = delete;

    // Creates the modeless dialog and shows it.
    bool open();
    // Runs the dialog modally until it ends; calls afterFirstPaint once.
    INT_PTR runModal(void (*afterFirstPaint)(PreviewSession&));

    TestImage image;
    FilterRecord record = {};
    std::vector<uint8_t> output;
    PlugInContext* context = nullptr;
    FilterJob* job = nullptr;
    std::vector<int16_t> workA, workB;
    FrameContext frameContext;
    SkinFrame* frame = nullptr;
    FrameDialogLink* link = nullptr;
    HWND dialog = nullptr;
    bool modal = false;

    ParameterSlider* radiusSlider = nullptr;
    ImageCheckBox* previewCheck = nullptr;
    Navigator* navigator = nullptr;
    ImageCheckBox* zoom100Check = nullptr;
    ImageCheckBox* zoom200Check = nullptr;
    ParameterSlider* detailSlider = nullptr;
    PreviewArea* previewArea = nullptr;
    BusyIndicator* busyIndicator = nullptr;

    // Steps of the dialog procedure.
    void initialise(HWND window);
    void command(WPARAM code);
    void paint();
    void end();

private:
    void createControls();
    void fillThumbnail();
    void (*afterFirstPaint)(PreviewSession&) = nullptr;
};

constexpr int dialogWidth = 905;
constexpr int dialogHeight = 643;
