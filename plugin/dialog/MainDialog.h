// The filter's main dialog: the 905 x 643 skinned window with the preview,
// the navigator, the radius slider, Apply and Cancel. The dialog step makes
// one per invocation; it ends with a DialogOutcome.
#pragma once

#include <windows.h>

#include <memory>

#include "plugin/dialog/DialogLinks.h"
#include "plugin/dialog/MainDialogControls.h"
#include "plugin/dialog/MainDialogLayout.h"
#include "skin/MessageBox.h"
#include "skin/ShellOpen.h"
#include "skin/SkinDialog.h"

class PresetList;
struct PlugInContext;

// How the dialog reaches the user outside its own window; tests answer in place of a person.
struct DialogServices {
    MessageBoxCall messageBox = systemMessageBox;
    ShellOpener openWithShell = ::openWithShell;
};

class MainDialog : public SkinDialog {
public:
    // Lends its link to the core to context until it is destroyed.
    MainDialog(PlugInContext& context, HINSTANCE instance, const DialogServices& services);
    ~MainDialog() override;

    // Runs the dialog modally over owner; returns what DialogBoxParamA returned.
    INT_PTR run(HWND owner);

    PlugInContext& context;
    const DialogServices services;
    MainDialogControls controls;
    FrameDialogLink link;
    // made once the list exists, as the dialog initialises
    std::unique_ptr<PresetList> presets;

protected:
    void initialise(HWND window) override;
    void onSkinCommand(HWND window, WPARAM command) override;
    INT_PTR onCommand(HWND window, WPARAM wParam) override;
    void beforePaint() override;
    INT_PTR onMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void fillThumbnail();
    void runPreview(HWND window);
    void endDialog(HWND window, int outcome);
};
