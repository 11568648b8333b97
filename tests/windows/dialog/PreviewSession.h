// A filter dialog for tests: an image handed over as a host would, the
// context, job and preview room of one continue call, and a dialog built
// from a template with the filter dialog's controls, made from its layout
// table as the filter dialog makes them.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "plugin/dialog/BusyIndicator.h"
#include "plugin/dialog/DialogLinks.h"
#include "plugin/dialog/MainDialogControls.h"
#include "plugin/dialog/MainDialogLayout.h"
#include "plugin/dialog/Navigator.h"
#include "plugin/dialog/ParameterSlider.h"
#include "plugin/dialog/PreviewArea.h"
#include "plugin/host/FilterJob.h"
#include "plugin/host/FilterRecord.h"
#include "plugin/host/PlugInContext.h"
#include "skin/ImageCheckBox.h"
#include "skin/SkinDialog.h"

struct TestImage {
    int width = 0;
    int height = 0;
    int planes = 3;
    std::vector<uint8_t> pixels;  // rows of width * planes bytes
    std::vector<uint8_t> mask;    // width * height bytes, or empty
};

// A noisy image with soft shapes, the same for every call with the same size.
TestImage noisyImage(int width, int height, int planes);

class PreviewSession : public SkinDialog {
public:
    // The session's dialog is either modeless (open), driven by tests message
    // by message, or modal (runModal), as the screenshot program runs it.
    explicit PreviewSession(const TestImage& image);
    ~PreviewSession() override;

    // Creates the modeless dialog and shows it.
    bool open();
    // Runs the dialog modally until it ends; calls afterFirstPaint once, after the first paint.
    INT_PTR runModal(void (*afterFirstPaint)(PreviewSession&));

    TestImage image;
    FilterRecord record = {};
    std::vector<uint8_t> output;
    PlugInContext* context = nullptr;
    FilterJob* job = nullptr;
    std::vector<int16_t> previewValues;
    MainDialogControls controls;
    FrameDialogLink link;
    HWND dialog = nullptr;
    bool modal = false;

    // the controls by the names the filter dialog uses
    ParameterSlider*& radiusSlider = controls.radiusSlider;
    ImageCheckBox*& previewCheck = controls.previewCheck;
    Navigator*& navigator = controls.navigator;
    ImageCheckBox*& zoom100Check = controls.zoom100Check;
    ImageCheckBox*& zoom200Check = controls.zoom200Check;
    ParameterSlider*& detailSlider = controls.detailSlider;
    PreviewArea*& previewArea = controls.previewArea;
    std::unique_ptr<BusyIndicator>& busyIndicator = controls.busyIndicator;

    void end();

protected:
    void initialise(HWND window) override;
    void onSkinCommand(HWND window, WPARAM command) override;
    INT_PTR onCommand(HWND window, WPARAM wParam) override;
    void beforePaint() override;
    void paintOver(HDC dc) override;
    INT_PTR onMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void fillThumbnail();
    void (*afterFirstPaint)(PreviewSession&) = nullptr;
};
