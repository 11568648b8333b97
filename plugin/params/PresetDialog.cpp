#include "PresetDialog.h"

#include <cstdio>
#include <cstring>

#include "plugin/params/PresetExport.h"
#include "plugin/params/PresetList.h"
#include "plugin/params/PresetPrompts.h"
#include "plugin/params/RegistryAccess.h"
#include "plugin/settings/PresetNames.h"
#include "skin/BitmapButton.h"
#include "skin/Control.h"

namespace {

constexpr const char* presetDialogTemplate = "SAVE";
constexpr const char* promptText = "Enter Preset Name:";
// The prompt stands above the name box.
constexpr int promptDx = 30;
constexpr int promptDy = -20;

}  // namespace

PresetDialog::PresetDialog(const FrameContext& main, const PresetPrompts& questions, const char* presetKeyPath,
                           int32_t presetBlockSize)
    : SkinDialog(main.instance), mainContext(main), prompts(questions), blockSize(presetBlockSize) {
    std::snprintf(keyPath, sizeof keyPath, "%s", presetKeyPath);
}

INT_PTR PresetDialog::show(HWND owner, const char* proposedName) {
    std::snprintf(typedName, sizeof typedName, "%s", proposedName);
    deleting = false;
    return runModal(presetDialogTemplate, owner);
}

INT_PTR PresetDialog::onCommand(HWND dialog, WPARAM wParam) {
    // Enter and Escape act as the Save and Cancel buttons
    if (LOWORD(wParam) == IDOK)
        SendMessageA(dialog, WM_SKIN_COMMAND, presetSaveCommand, 0);
    else if (LOWORD(wParam) == IDCANCEL)
        SendMessageA(dialog, WM_SKIN_COMMAND, presetCancelCommand, 0);
    return FALSE;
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
        BitmapButton::CreateArgs args;
        // each button takes its picture's size
        args.rect = RECT{place.x, place.y, place.x, place.y};
        args.normalId = static_cast<uint32_t>(place.command);
        args.commandId = place.command;
        args.statusText = "";
        Control* button = new BitmapButton(&frameContext, args);
        if (!button->registered())
            delete button;
    }
}

void PresetDialog::initialise(HWND dialog) {
    SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)));
    frame.borrowBackground(mainContext.background);
    frame.createBackBuffer(dialog);
    frameContext.windowDC = GetDC(dialog);

    HWND box = GetDlgItem(dialog, presetNameBox);
    fillNameBox(box);
    createButtons(dialog);
    SetWindowTextA(box, stripPresetPrefix(typedName));

    ReleaseDC(dialog, frameContext.windowDC);
    frameContext.windowDC = nullptr;
}

void PresetDialog::paintOver(HDC dc) {
    RECT box;
    itemClientRect(frameContext.window, presetNameBox, box);
    TextOutA(dc, box.left + promptDx, box.top + promptDy, promptText, static_cast<int>(std::strlen(promptText)));
}

// Takes the typed name and the action; an export the user called off keeps the dialog open.
void PresetDialog::onSkinCommand(HWND dialog, WPARAM command) {
    GetDlgItemTextA(dialog, presetNameBox, typedName, typedNameSize);
    deleting = false;
    if (command == presetCancelCommand) {
        typedName[0] = '\0';
    } else if (command == presetDeleteCommand) {
        deleting = true;
    } else if (command == presetExportCommand) {
        if (!exportUserPresets(dialog, prompts, keyPath, blockSize))
            return;
        // a dialog closed after an export saves nothing
        typedName[0] = '\0';
    }
    EndDialog(dialog, 0);
}
