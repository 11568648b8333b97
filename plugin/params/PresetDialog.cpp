#include "PresetDialog.h"

#include <cstdio>

#include "plugin/host/PlugInContext.h"
#include "plugin/params/PresetExport.h"
#include "plugin/settings/PresetNames.h"
#include "plugin/params/PresetStore.h"
#include "plugin/params/RegistryAccess.h"
#include "skin/BitmapButton.h"
#include "skin/Control.h"

PresetDialogState presetDialog;

namespace {

constexpr const char* promptText = "Enter Preset Name:";

// The names as stored, without prefixes: a damaged preset can be overwritten or deleted too.
void fillNameBox(HWND box) {
    const FrameContext* main = presetDialog.mainContext;
    if (!main || !main->plugIn)
        return;
    const PlugInContext& plugIn = *main->plugIn;
    for (int n = 1; n <= presetListSize; ++n) {
        char name[presetBufferSize];
        uint8_t data[presetBufferSize];
        if (accessRegistryValue(HKEY_CURRENT_USER, plugIn.registryKey, name, data, n, presetDataSize(plugIn)) !=
            ERROR_SUCCESS)
            return;
        SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
}

void createButtons(HWND dialog) {
    RECT box;
    itemClientRect(dialog, presetNameBox, box);
    const struct {
        int command, x, y;
    } places[] = {
        {presetExportCommand, 4, 4},
        {presetDeleteCommand, box.left - 45, box.top + 28},
        {presetCancelCommand, box.left + 35, box.top + 28},
        {presetSaveCommand, box.left + 105, box.top + 28},
    };
    for (const auto& place : places) {
        const RECT corner = {place.x, place.y, place.x, place.y};
        const uint32_t picture = static_cast<uint32_t>(place.command);
        Control* button = new BitmapButton(&presetDialog.frameContext, corner, picture, picture, place.command, "");
        if (!button->registered())
            delete button;
    }
}

void initialise(HWND dialog) {
    SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)));
    FrameContext& context = presetDialog.frameContext;
    context.window = dialog;
    context.background = presetDialog.mainContext ? presetDialog.mainContext->background : nullptr;
    presetDialog.frame->createBackBuffer(dialog);
    context.windowDC = GetDC(dialog);

    HWND box = GetDlgItem(dialog, presetNameBox);
    fillNameBox(box);
    createButtons(dialog);
    SetWindowTextA(box, stripPresetPrefix(presetDialog.enteredName));

    ReleaseDC(dialog, context.windowDC);
    context.windowDC = nullptr;
}

void paint(HWND dialog) {
    SkinFrame& frame = *presetDialog.frame;
    HDC dc = frame.beginPaint();
    frame.paintAll();
    RECT box;
    itemClientRect(dialog, presetNameBox, box);
    TextOutA(dc, box.left + 30, box.top - 20, promptText, 18);
    frame.endPaint();
}

// Takes the typed name and the action; 0 keeps the dialog open (an export the user called off).
INT_PTR finishCommand(HWND dialog, WPARAM command) {
    GetDlgItemTextA(dialog, presetNameBox, presetDialog.enteredName, typedNameSize);
    presetDialog.deleteRequested = false;
    if (command == presetCancelCommand)
        presetDialog.enteredName[0] = '\0';
    else if (command == presetDeleteCommand)
        presetDialog.deleteRequested = true;
    else if (command == presetExportCommand && !exportUserPresets(dialog))
        return 0;
    // the tile is the main dialog's: this frame must not release it
    presetDialog.frameContext.background = nullptr;
    EndDialog(dialog, 0);
    return 1;
}

}  // namespace

INT_PTR CALLBACK presetDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!presetDialog.frame)
        return 0;
    if (presetDialog.frame->routeMouse(dialog, message, wParam & 0xFFFF, lParam))
        return 0;
    switch (message) {
    case WM_INITDIALOG:
        initialise(dialog);
        return 0;
    case WM_PAINT:
        paint(dialog);
        return 0;
    case WM_COMMAND:
        // Enter and Escape act as the Save and Cancel buttons
        if (LOWORD(wParam) == IDOK)
            SendMessageA(dialog, WM_SKIN_COMMAND, presetSaveCommand, 0);
        else if (LOWORD(wParam) == IDCANCEL)
            SendMessageA(dialog, WM_SKIN_COMMAND, presetCancelCommand, 0);
        return 0;
    case WM_SKIN_COMMAND:
        return finishCommand(dialog, wParam);
    default:
        return 0;
    }
}

INT_PTR showPresetDialog(FrameContext* mainContext, HWND owner) {
    presetDialog.mainContext = mainContext;
    presetDialog.exportKeyPath[0] = '\0';
    presetDialog.exportBlockSize = 0;
    if (const PlugInContext* plugIn = mainContext->plugIn) {
        std::snprintf(presetDialog.exportKeyPath, sizeof presetDialog.exportKeyPath, "%s", plugIn->registryKey);
        presetDialog.exportBlockSize = presetDataSize(*plugIn);
    }
    // no plug-in context: this frame writes nothing to the registry
    presetDialog.frame = new SkinFrame(&presetDialog.frameContext, mainContext->instance, nullptr);
    const INT_PTR result = DialogBoxParamA(mainContext->instance, "SAVE", owner, presetDialogProc, 0);
    presetDialog.frameContext.background = nullptr;
    delete presetDialog.frame;
    presetDialog.frame = nullptr;
    return result;
}
