// The filter's main dialog: the 905 x 643 skinned window with the preview,
// the navigator, the radius slider, Apply and Cancel. The dialog step makes
// one per invocation; it ends with a DialogOutcome.
#pragma once

#include <windows.h>

#include <memory>

#include "plugin/dialog/DialogLinks.h"
#include "skin/MessageBox.h"
#include "skin/ShellOpen.h"
#include "skin/SkinFrame.h"

class BusyIndicator;
class ImageCheckBox;
class Navigator;
class ParameterSlider;
class PresetList;
class PreviewArea;
struct PlugInContext;

// Where the home page link leads, and what it shows.
constexpr const char* homePageAddress = "https://www.oakhurst.example/glissade/";
constexpr const char* homePageText = "www.oakhurst.example";

// How the dialog reaches the user outside its own window; tests answer in place of a person.
struct DialogServices {
    MessageBoxCall messageBox = systemMessageBox;
    ShellOpener openWithShell = ::openWithShell;
};

// The dialog's controls, by the names the dialog uses; owned by the frame.
struct MainDialogControls {
    ParameterSlider* radiusSlider = nullptr;
    ImageCheckBox* previewCheck = nullptr;
    Navigator* navigator = nullptr;
    ImageCheckBox* zoom100Check = nullptr;
    ImageCheckBox* zoom200Check = nullptr;
    ParameterSlider* detailSlider = nullptr;
    PreviewArea* previewArea = nullptr;
    BusyIndicator* busyIndicator = nullptr;  // owned by the dialog
    int thumbnailWidth = 0;
    int thumbnailHeight = 0;
};

class MainDialog {
public:
    // Lends its link to the core to context until it is destroyed.
    MainDialog(PlugInContext& context, HINSTANCE instance, const DialogServices& services);
    ~MainDialog();
    MainDialog(const MainDialog&) = delete;
    MainDialog& operator=(const MainDialog&) = delete;

    // Runs the dialog modally over owner; returns what DialogBoxParamA returned.
    INT_PTR run(HWND owner);

    // The dialog shown in window, or null before it has initialised.
    static MainDialog* of(HWND window);

    PlugInContext& context;
    const DialogServices services;
    FrameContext frameContext;
    SkinFrame frame;
    FrameDialogLink link;
    MainDialogControls controls;
    // made once the list exists, as the dialog initialises
    std::unique_ptr<PresetList> presets;

private:
    static INT_PTR CALLBACK dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void initialise(HWND window);
    void createParameterControls();
    void createOtherControls();
    void fillThumbnail();
    void paint();
    INT_PTR handleCommand(HWND window, WPARAM wParam);
    void runCommand(HWND window, WPARAM code);
    void runPreview(HWND window);
    void endDialog(HWND window, int outcome);
};
