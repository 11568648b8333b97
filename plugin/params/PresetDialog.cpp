#include "PresetDialog.h"

#include <cstdio>

#include "plugin/params/PresetExport.h"
#include "plugin/params/PresetList.h"
#include "plugin/params/PresetPrompts.h"
#include "plugin/params/RegistryAccess.h"
#include "plugin/settings/PresetNames.h"
#include "skin/BitmapButton.h"
#include "skin/Control.h"

namespace {

constexpr const char* promptText = "Enter Preset Name:";

}  // namespace

PresetDialog::PresetDialog(const FrameContext& main, const PresetPrompts& questions, const char* presetKeyPath,
                           int32_t presetBlockSize)
    : mainContext(main), prompts(questions), blockSize(presetBlockSize) {
    std::snprintf(keyPath, sizeof keyPath, "%s", presetKeyPath);
}

INT_PTR PresetDialog::show(HWND owner, const char* proposedName) {
    std::snprintf(typedName, sizeof typedName, "%s", proposedName);
    deleting = false;
    frame = new SkinFrame(&context, mainContext.instance);
    const INT_PTR result =
        DialogBoxParamA(mainContext.instance, "SAVE", owner, procedure, reinterpret_cast<LPARAM>(this));
    // the tile is the main dialog's: this frame must not release it
    context.background = nullptr;
    delete frame;
    frame = nullptr;
    return result;
}

INT_PTR CALLBACK PresetDialog::procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG)
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    // messages before WM_INITDIALOG find no dialog yet
    auto* self = reinterpret_cast<PresetDialog*>(GetWindowLongPtrA(dialog, DWLP_USER));
    return self ? self->handle(dialog, message, wParam, lParam) : 0;
}

INT_PTR PresetDialog::handle(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (frame->routeMouse(dialog, message, wParam & 0xFFFF, lParam))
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

// The names as stored, without prefixes: a damaged preset can be overwritten or deleted too.
void PresetDialog::fillNameBox(HWND box) {
    // no key: the box would list the values of HKEY_CURRENT_USER itself
    if (keyPath[0] == '\0')
        return;
    for (int n = 1; n <= presetListSize; ++n) {
        char name[presetBufferSize];
        uint8_t data[presetBufferSize];
        if (accessRegistryValue(HKEY_CURRENT_USER, keyPath, name, data, n, blockSize) != ERROR_SUCCESS)
            return;
        SendMessageA(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
}

void PresetDialog::createButtons(HWND dialog) {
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
        Control* button = new BitmapButton(&context, corner, picture, picture, place.command, "");
        if (!button->registered())
            delete button;
    }
}

void PresetDialog::initialise(HWND dialog) {
    SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)));
    context.window = dialog;
    context.background = mainContext.background;
    frame->createBackBuffer(dialog);
    context.windowDC = GetDC(dialog);

    HWND box = GetDlgItem(dialog, presetNameBox);
    fillNameBox(box);
    createButtons(dialog);
    SetWindowTextA(box, stripPresetPrefix(typedName));

    ReleaseDC(dialog, context.windowDC);
    context.windowDC = nullptr;
}

void PresetDialog::paint(HWND dialog) {
    HDC dc = frame->beginPaint();
    frame->paintAll();
    RECT box;
    itemClientRect(dialog, presetNameBox, box);
    TextOutA(dc, box.left + 30, box.top - 20, promptText, 18);
    frame->endPaint();
}

// Takes the typed name and the action; 0 keeps the dialog open (an export the user called off).
INT_PTR PresetDialog::finishCommand(HWND dialog, WPARAM command) {
    GetDlgItemTextA(dialog, presetNameBox, typedName, typedNameSize);
    deleting = false;
    if (command == presetCancelCommand) {
        typedName[0] = '\0';
    } else if (command == presetDeleteCommand) {
        deleting = true;
    } else if (command == presetExportCommand) {
        if (!exportUserPresets(dialog, prompts, keyPath, blockSize))
            return 0;
        // a dialog closed after an export saves nothing
        typedName[0] = '\0';
    }
    // the tile is the main dialog's: this frame must not release it
    context.background = nullptr;
    EndDialog(dialog, 0);
    return 1;
}
