// A test dialog with the preset list, run by a SkinFrame for a plug-in
// context whose presets live under a key of the tests' own. The preset
// dialog, its message boxes and the save-file dialog are answered by scripts;
// the context's controls are a row of numbers.
#pragma once

#include <windows.h>

#include <commdlg.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plugin/host/DialogLink.h"
#include "plugin/host/FilterJob.h"
#include "plugin/host/PlugInContext.h"
#include "plugin/params/PresetList.h"
#include "skin/SkinFrame.h"

constexpr const char* testPresetKey = "Software\\Oakhurst\\GlissadeTest";
// Where the import check puts an exported script's values, and a key a crafted name must not create.
constexpr const char* testImportKey = "Software\\Oakhurst\\GlissadeTestImport";
constexpr const char* testInjectedKey = "Software\\Oakhurst\\GlissadeInjected";
constexpr int presetListId = 1033;

using Bytes = std::vector<uint8_t>;

Bytes defaultBlock();
// The default block with another radius, checksum stamped.
Bytes blockWithRadius(int radius);

struct AskedMessageBox {
    HWND owner;
    std::string text, caption;
    UINT style;
};

struct SaveFileCall {
    HWND owner;
    std::string title, filter, proposedFile, initialFolder, defaultExtension;
    DWORD flags, fileSize, titleSize;
};

// The controls the presets are pushed to; the preset tests run no preview.
class TestControls : public DialogLink {
public:
    explicit TestControls(int32_t* controlValues) : values(controlValues) {}
    bool readControl(int index, int32_t& value) override {
        value = values[index];
        return true;
    }
    void writeControl(int index, int32_t value) override { values[index] = value; }
    bool showsPreview() const override { return false; }
    int16_t runPreview(FilterJob&) override { return 0; }
    void placeRegion(FilterJob&) override {}

private:
    int32_t* values;
};

class PresetTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Registry values of the test key (or another key) in one hive.
    static void putValue(HKEY hive, const std::string& name, const Bytes& data, const char* key = testPresetKey);
    static bool readValue(HKEY hive, const std::string& name, Bytes& data, const char* key = testPresetKey);
    static bool valueExists(HKEY hive, const std::string& name, const char* key = testPresetKey);

    // Creates the test dialog; its preset list fills itself and loads the start-up preset.
    void openDialog();
    void closeDialog();
    static void deleteAllPresets();
    std::vector<std::string> listEntries() const;
    int listSelection() const;
    // Selects entry index as the user would, with the list's change notification.
    void choose(int index);
    int saveEntry() const { return static_cast<int>(listEntries().size()) - 1; }

    // Runs action (which opens the preset dialog) while a timer plays steps,
    // one per tick, into the open preset dialog; fails the test when the
    // dialog closes before the last step or stays open after it.
    void driveDialog(std::vector<std::function<void(HWND)>> steps, const std::function<void()>& action);
    static void typeName(HWND presetDialog, const char* name);
    static void pressButton(HWND presetDialog, int command);
    static void pressKey(HWND presetDialog, WPARAM key);

    // The prompts the preset list is made with: they record each question and answer it.
    PresetPrompts answeringPrompts();
    // The preset dialog shown now, or null.
    const PresetDialog* shownPresetDialog() const { return presets ? presets->shownDialog() : nullptr; }

    // Answers for the next message boxes (IDOK when none is left) and save-file
    // dialogs (a path, or an empty string to cancel).
    std::deque<int> messageAnswers;
    std::deque<std::string> fileAnswers;
    std::vector<AskedMessageBox> messageBoxes;
    std::vector<SaveFileCall> saveFileDialogs;

    std::unique_ptr<PlugInContext> plugIn;
    FilterJob* job = nullptr;
    FrameContext frameContext;
    SkinFrame* frame = nullptr;
    HWND dialog = nullptr;
    // made by the test dialog as it initialises, as the main dialog makes its own
    std::unique_ptr<PresetList> presets;
    // the window of the last preset dialog the steps were played into
    HWND presetWindow = nullptr;
    HMODULE pluginModule = nullptr;
    int presetsLoaded = 0;
    int focusClicks = 0;
    int32_t controlValues[maxParameters] = {};
    TestControls controls{controlValues};
    std::string tempFolder;

private:
    static PresetTest* active;
    int answerMessageBox(HWND owner, const char* text, const char* caption, UINT style);
    BOOL answerSaveFile(OPENFILENAMEA* request);
    static INT_PTR CALLBACK testDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static void CALLBACK driveStep(HWND, UINT, UINT_PTR, DWORD);

    std::vector<std::function<void(HWND)>> steps;
    size_t nextStep = 0;
    int idleTicks = 0;
    bool dialogHung = false;
};

std::string readFile(const std::string& path);
