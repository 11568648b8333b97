/*
 * Shared fixture behind the preset tests. SetUp loads the built plug-in, saves the maker's
 * registry values and builds the plug-in context and filter job. openDialog creates a test dialog
 * whose procedure attaches the skin frame and builds a PresetList wired to prompts that record
 * each message box and save-file request and replay queued answers. driveDialog arms a thread
 * timer whose driveStep runs one scripted step per tick against the shown preset dialog, while the
 * action runs the preset dialog's own modal loop. The static active pointer is how callbacks
 * without an object reach the running fixture. TearDown takes everything down in reverse order and
 * puts the registry back.
 */
#include "PresetFixture.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "plugin/params/PresetDialog.h"
#include "plugin/params/PresetPrompts.h"
#include "plugin/settings/ParameterBlock.h"
#include "skin/BitmapButton.h"
#include "skin/Control.h"

extern const char* pluginPath;

// Set in SetUp and cleared in TearDown. The timer callback and pressButton reach the fixture only
// through it, so only one fixture can run at a time.
PresetTest* PresetTest::active = nullptr;

namespace {

// Values outside the test key that the frame and the export write; put back afterwards.
struct SavedValue {
    HKEY hive;
    const char* name;
    // False means the value was absent, and restoring deletes it instead of writing it.
    bool present;
    Bytes data;
    DWORD type;
};
// Filled by saveMakerValues in SetUp and replayed by restoreMakerValues in TearDown.
std::vector<SavedValue> savedMakerValues;

void saveMakerValues() {
    savedMakerValues.clear();
    for (HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        for (const char* name : {"PluginsDir", "PresetsExportDir"}) {
            // A 1024-byte buffer for each of the two names in each of the two hives, four entries
            // in all.
            SavedValue saved{hive, name, false, Bytes(1024), 0};
            HKEY key = nullptr;
            DWORD size = static_cast<DWORD>(saved.data.size());
            if (RegOpenKeyExA(hive, "Software\\Oakhurst", 0, KEY_READ, &key) == ERROR_SUCCESS) {
                // Comparing with 0 is comparing with ERROR_SUCCESS. The type is filled in by the
                // same query.
                saved.present = RegQueryValueExA(key, name, nullptr, &saved.type, saved.data.data(), &size) == 0;
                RegCloseKey(key);
            }
            // Trimmed to the size read, or emptied when the value was absent.
            saved.data.resize(saved.present ? size : 0);
            savedMakerValues.push_back(saved);
        }
    }
}

// Recreates the maker's key if a test removed it. Values that were absent before are deleted, so a
// folder remembered by an export does not outlive the test.
void restoreMakerValues() {
    for (const SavedValue& saved : savedMakerValues) {
        HKEY key = nullptr;
        if (RegCreateKeyExA(saved.hive, "Software\\Oakhurst", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
            ERROR_SUCCESS)
            continue;
        if (saved.present)
            RegSetValueExA(key, saved.name, 0, saved.type, saved.data.data(), static_cast<DWORD>(saved.data.size()));
        else
            RegDeleteValueA(key, saved.name);
        RegCloseKey(key);
    }
}

// Removes the test keys from both hives. Keys that are not there are skipped quietly.
void deleteTestKeys() {
    for (HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        RegDeleteKeyA(hive, testPresetKey);
        RegDeleteKeyA(hive, testImportKey);
        RegDeleteKeyA(hive, testInjectedKey);
    }
}

// A filter is a list of zero-ended strings closed by an empty one; shown here with '|' after each.
std::string filterText(const char* filter) {
    std::string text;
    // For example, "*.reg", zero, "*.reg;", zero, zero becomes "*.reg|*.reg;|". A null filter
    // gives an empty string.
    while (filter && *filter) {
        text += filter;
        text += '|';
        filter += std::strlen(filter) + 1;
    }
    return text;
}

BitmapButton* buttonWithCommand(const FrameContext& context, int command) {
    // Null slots are skipped. The first control with the command wins, and nullptr makes
    // pressButton fail with the command's number.
    for (int i = 0; i < context.controlCount; ++i)
        if (context.controls[i] && context.controls[i]->commandId == command)
            return static_cast<BitmapButton*>(context.controls[i]);
    return nullptr;
}

}  // namespace

Bytes defaultBlock() {
    return Bytes(defaultParameterBlock, defaultParameterBlock + parameterBlockSize);
}

Bytes blockWithRadius(int radius) {
    Bytes block = defaultBlock();
    int position = firstValueBit;
    // The radius takes 7 bits, so 0 to 127 fit, e.g. 77 or 99 in the tests.
    writeBits(block.data(), position, 7, radius);
    // Stamping after writing keeps the block valid. A block used without restamping would fail its
    // check.
    stampChecksum(block.data(), parameterBlockSize);
    return block;
}

std::string readFile(const std::string& path) {
    // The same binary read as the help test's: a missing file reads as an empty string.
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void PresetTest::SetUp() {
    // Set first, so callbacks can reach the fixture even if SetUp stops at an assertion.
    active = this;
    // Clears keys left by an earlier crashed run before taking the snapshot of the maker's values.
    deleteTestKeys();
    saveMakerValues();
    pluginModule = LoadLibraryA(pluginPath);
    ASSERT_NE(pluginModule, nullptr) << "cannot load " << pluginPath;

    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    tempFolder = std::string(temp) + "glissade-preset-test";
    CreateDirectoryA(tempFolder.c_str(), nullptr);

    plugIn = std::make_unique<PlugInContext>(nullptr, testPresetKey, productBlockId, productBlockTag, ParameterLayout,
                                             parameterBlockSize);
    // as the continue selector sets it
    plugIn->defaultPresetOffset = 1;
    // An all-zero block means no preset is in force until a test puts one there.
    std::memset(plugIn->block, 0, sizeof plugIn->block);
    job = new FilterJob(plugIn.get());
    // The context points at this fixture's control set, and TearDown unhooks it before the context
    // is freed.
    plugIn->dialog = &controls;
}

void PresetTest::TearDown() {
    // The dialog goes first, while the preset list and frame it uses still exist. The job is
    // detached before it is deleted.
    if (dialog)
        DestroyWindow(dialog);
    presets.reset();
    delete frame;
    if (job) {
        job->detach();
        delete job;
    }
    if (plugIn)
        plugIn->dialog = nullptr;
    deleteTestKeys();
    restoreMakerValues();
    if (pluginModule)
        FreeLibrary(pluginModule);
    active = nullptr;
}

void PresetTest::putValue(HKEY hive, const std::string& name, const Bytes& data, const char* key) {
    HKEY opened = nullptr;
    // An ASSERT here ends only this helper. The calling test still fails.
    ASSERT_EQ(RegCreateKeyExA(hive, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &opened, nullptr), ERROR_SUCCESS);
    RegSetValueExA(opened, name.c_str(), 0, REG_BINARY, data.data(), static_cast<DWORD>(data.size()));
    RegCloseKey(opened);
}

bool PresetTest::readValue(HKEY hive, const std::string& name, Bytes& data, const char* key) {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(hive, key, 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return false;
    // A 4096-byte buffer, trimmed to the stored size. An unknown name or key leaves the data
    // empty.
    data.assign(4096, 0);
    DWORD size = static_cast<DWORD>(data.size());
    const bool found = RegQueryValueExA(opened, name.c_str(), nullptr, nullptr, data.data(), &size) == 0;
    RegCloseKey(opened);
    data.resize(found ? size : 0);
    return found;
}

bool PresetTest::valueExists(HKEY hive, const std::string& name, const char* key) {
    Bytes ignored;
    return readValue(hive, name, ignored, key);
}

void PresetTest::openDialog() {
    // resources come from the built plug-in, as the main dialog's frame takes them
    frame = new SkinFrame(&frameContext, pluginModule);
    // The dialog template comes from the test executable. The fixture pointer travels as lParam to
    // WM_INITDIALOG.
    dialog = CreateDialogParamA(GetModuleHandleA(nullptr), "PRESETTEST", nullptr, testDialogProc,
                                reinterpret_cast<LPARAM>(this));
    ASSERT_NE(dialog, nullptr);
    // Shown without taking activation.
    ShowWindow(dialog, SW_SHOWNOACTIVATE);
}

void PresetTest::closeDialog() {
    // Same order as TearDown, so openDialog can be called again in the next loop pass.
    DestroyWindow(dialog);
    dialog = nullptr;
    presets.reset();
    delete frame;
    frame = nullptr;
}

void PresetTest::deleteAllPresets() {
    for (HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
        RegDeleteKeyA(hive, testPresetKey);
}

std::vector<std::string> PresetTest::listEntries() const {
    HWND list = GetDlgItem(dialog, presetListId);
    std::vector<std::string> entries;
    const LRESULT count = SendMessageA(list, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        char text[256] = "";
        // An entry whose text would not fit 256 bytes is listed as an empty string.
        if (SendMessageA(list, CB_GETLBTEXTLEN, i, 0) < static_cast<LRESULT>(sizeof text))
            SendMessageA(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        entries.push_back(text);
    }
    return entries;
}

int PresetTest::listSelection() const {
    return static_cast<int>(SendMessageA(GetDlgItem(dialog, presetListId), CB_GETCURSEL, 0, 0));
}

void PresetTest::choose(int index) {
    HWND list = GetDlgItem(dialog, presetListId);
    SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // CB_SETCURSEL sends no CBN_SELCHANGE, so the notification is sent by hand to make the dialog
    // act as if the user picked the entry.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(presetListId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

void PresetTest::driveDialog(std::vector<std::function<void(HWND)>> script, const std::function<void()>& action) {
    steps = std::move(script);
    nextStep = 0;
    idleTicks = 0;
    dialogHung = false;
    // A timer without a window fires through any loop that dispatches this thread's messages,
    // including the preset dialog's modal loop inside the action. For example, with two steps,
    // tick one runs step 0, tick two runs step 1 which closes the dialog, and the action returns
    // with nextStep equal to 2.
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, driveStep);
    action();
    KillTimer(nullptr, timer);
    EXPECT_FALSE(dialogHung) << "the preset dialog stayed open after its last step";
    EXPECT_EQ(nextStep, steps.size()) << "the preset dialog closed before all steps ran";
}

void PresetTest::typeName(HWND presetDialogWindow, const char* name) {
    SetDlgItemTextA(presetDialogWindow, presetNameBox, name);
}

void PresetTest::pressButton(HWND presetDialogWindow, int command) {
    const PresetDialog* shown = active ? active->shownPresetDialog() : nullptr;
    ASSERT_NE(shown, nullptr) << "no preset dialog is shown";
    BitmapButton* button = buttonWithCommand(shown->frameContext, command);
    ASSERT_NE(button, nullptr) << "no button for command " << command;
    // A press and release at the centre of the button. For example, a rect from (55,38) to
    // (112,59) gives (83,48).
    const LPARAM centre =
        MAKELPARAM((button->rect.left + button->rect.right) / 2, (button->rect.top + button->rect.bottom) / 2);
    SendMessageA(presetDialogWindow, WM_LBUTTONDOWN, MK_LBUTTON, centre);
    SendMessageA(presetDialogWindow, WM_LBUTTONUP, 0, centre);
}

void PresetTest::pressKey(HWND presetDialogWindow, WPARAM key) {
    // to the name box's edit field, where the dialog manager turns Enter and Escape into commands
    HWND box = GetDlgItem(presetDialogWindow, presetNameBox);
    HWND edit = FindWindowExA(box, nullptr, "Edit", nullptr);
    // Posted, not sent, so the modal loop's dialog handling sees the key. Falls back to the box
    // itself when it has no edit child.
    PostMessageA(edit ? edit : box, WM_KEYDOWN, key, 0);
}

PresetPrompts PresetTest::answeringPrompts() {
    // Both prompts go to the fixture, which records them and answers from its queues.
    return PresetPrompts{[this](HWND owner, const char* text, const char* caption, UINT style) {
                             return answerMessageBox(owner, text, caption, style);
                         },
                         [this](OPENFILENAMEA* request) { return answerSaveFile(request); }};
}

int PresetTest::answerMessageBox(HWND owner, const char* text, const char* caption, UINT style) {
    messageBoxes.push_back({owner, text, caption, style});
    // With the queue empty, every question is answered with IDOK.
    if (messageAnswers.empty())
        return IDOK;
    const int answer = messageAnswers.front();
    messageAnswers.pop_front();
    return answer;
}

BOOL PresetTest::answerSaveFile(OPENFILENAMEA* request) {
    // Records the request before answering. A missing title, folder or extension is recorded as an
    // empty string.
    saveFileDialogs.push_back(
        {request->hwndOwner, request->lpstrTitle ? request->lpstrTitle : "", filterText(request->lpstrFilter),
         request->lpstrFile, request->lpstrInitialDir ? request->lpstrInitialDir : "",
         request->lpstrDefExt ? request->lpstrDefExt : "", request->Flags, request->nMaxFile, request->nMaxFileTitle});
    std::string path;
    if (!fileAnswers.empty()) {
        path = fileAnswers.front();
        fileAnswers.pop_front();
    }
    // No queued answer, or an empty one, is reported as a cancelled choice.
    if (path.empty())
        return FALSE;
    std::strcpy(request->lpstrFile, path.c_str());
    // The file offset is just past the last backslash, so "...\presets.reg" gives the title
    // "presets.reg".
    request->nFileOffset = static_cast<WORD>(path.rfind('\\') + 1);
    std::strcpy(request->lpstrFileTitle, path.c_str() + request->nFileOffset);
    return TRUE;
}

INT_PTR CALLBACK PresetTest::testDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // Stores the fixture pointer so later messages can find it.
        SetWindowLongPtrA(window, DWLP_USER, lParam);
        PresetTest* test = reinterpret_cast<PresetTest*>(lParam);
        test->frame->attach(window, 117, 120, nullptr);
        // Each load the list performs only increments presetsLoaded, which lets tests check
        // whether a save loaded anything.
        test->presets = std::make_unique<PresetList>(
            *test->plugIn, test->frameContext, window, presetListId, [test](PlugInContext&) { ++test->presetsLoaded; },
            test->answeringPrompts());
        test->presets->open();
        return TRUE;
    }
    auto* test = reinterpret_cast<PresetTest*>(GetWindowLongPtrA(window, DWLP_USER));
    // Messages that arrive before WM_INITDIALOG, or after closeDialog reset the list, are left to
    // the default handling.
    if (!test || !test->frame || !test->presets)
        return FALSE;
    // The frame gets mouse messages first, so the skinned controls see clicks before anything
    // else.
    if (test->frame->routeMouse(window, message, wParam, lParam))
        return TRUE;
    if (message != WM_COMMAND)
        return FALSE;
    // the hidden button's click only moves the focus; the list's selection changes act
    if (LOWORD(wParam) == presetListId + 1)
        ++test->focusClicks;
    if (LOWORD(wParam) == presetListId && HIWORD(wParam) == CBN_SELCHANGE)
        test->presets->select(static_cast<int>(SendMessageA(GetDlgItem(window, presetListId), CB_GETCURSEL, 0, 0)));
    return TRUE;
}

void CALLBACK PresetTest::driveStep(HWND, UINT, UINT_PTR, DWORD) {
    const PresetDialog* shown = active ? active->shownPresetDialog() : nullptr;
    HWND open = shown ? shown->frameContext.window : nullptr;
    // Ticks that come while no preset dialog is visible do nothing, e.g. before the action has
    // opened it.
    if (!open || !IsWindow(open) || !IsWindowVisible(open))
        return;
    // Recorded so tests can check that prompts were owned by the preset dialog.
    active->presetWindow = open;
    if (active->nextStep < active->steps.size()) {
        active->idleTicks = 0;
        // One step per tick. Running a step resets the idle count.
        active->steps[active->nextStep++](open);
        return;
    }
    // a dialog the steps did not close would block the run: close it and fail the test
    if (++active->idleTicks > 100) {
        active->dialogHung = true;
        EndDialog(open, 0);
    }
}
