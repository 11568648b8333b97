// The installer's dialog, run in the test process with the installer's own
// resources; the folder browser, the shell and message boxes are answered by
// the tests.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>

#include "DialogDriver.h"
#include "TestSupport.h"
#include "installer/FolderList.h"
#include "installer/InstallerMain.h"
#include "installer/InstallerPages.h"
#include "installer/InstallerSettings.h"
#include "skin/BitmapButton.h"
#include "skin/ImageCheckBox.h"
#include "skin/ShellOpen.h"

namespace {

// The folder browser's answers, in turn; an empty one is a cancel.
std::deque<std::string> browserAnswers;
// Counts calls to answerBrowser, so a test can tell how often Install or the BROWSE entry opened
// the folder browser; SetUp sets it back to 0.
int browserOpened = 0;

// Checks that the installer asks with browseTitle and with BIF_RETURNONLYFSDIRS as its only flag,
// then hands out the next queued answer. Once the queue is used up, the answer is the empty
// string, so extra requests act as cancels.
bool answerBrowser(BROWSEINFOA& request, char* path) {
    ++browserOpened;
    EXPECT_STREQ(request.lpszTitle, browseTitle);
    EXPECT_EQ(request.ulFlags, static_cast<UINT>(BIF_RETURNONLYFSDIRS));
    const std::string answer = browserAnswers.empty() ? std::string() : browserAnswers.front();
    if (!browserAnswers.empty())
        browserAnswers.pop_front();
    // A cancel also writes its empty answer, so the installer always gets a terminated string in
    // path.
    std::strcpy(path, answer.c_str());
    // Only a non-empty answer reports a chosen folder.
    return !answer.empty();
}

// Each target and show command passed to openWithShell, in call order; the link test expects
// exactly one entry.
std::vector<std::pair<std::string, int>> shellCalls;
INT_PTR recordShell(HWND, const char* target, int show) {
    shellCalls.emplace_back(target, show);
    return 42;
}

// Text of every message box the installer shows. Each is answered with IDOK, so the run goes on
// without a real box. Most tests expect it to stay empty.
std::vector<std::string> messageBoxes;
int recordMessageBox(HWND, const char* text, const char*, UINT) {
    messageBoxes.emplace_back(text);
    return IDOK;
}

// The installer's answers from the tests: no real browser or message box.
InstallerServices answeredServices() {
    // Every test here takes its services from this function, so all runs share the global queue
    // and records above; SetUp, or the test itself, clears them first.
    InstallerServices services;
    services.browseForFolder = answerBrowser;
    services.showMessageBox = recordMessageBox;
    services.openWithShell = recordShell;
    return services;
}

// static_cast does no check, so the slot must hold a BitmapButton; the tests use installSlot,
// cancelSlot, finishSlot and pictureSlot.
BitmapButton* button(const InstallerState& installer, int slot) {
    return static_cast<BitmapButton*>(installer.controls[slot]);
}
// The tests read value 2 while the box is ticked and 0 after one click unticks it.
ImageCheckBox* component(const InstallerState& installer) {
    return static_cast<ImageCheckBox*>(installer.controls[firstComponentSlot]);
}

// Clicks the middle of the button's rect with integer halves: a rect from (100,200) to (181,230)
// is clicked at (140,215).
void clickButton(HWND dialog, int slot) {
    const RECT& r = button(*installerOf(dialog), slot)->rect;
    click(dialog, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}
// Clicks 6 pixels right of and below the top-left corner of hotRect, so that area must be larger
// than 6 by 6.
void clickComponent(HWND dialog) {
    const RECT& r = component(*installerOf(dialog))->hotRect;
    click(dialog, r.left + 6, r.top + 6);
}

// Index of the entry naming folder (without regard to case), or -1.
int entryFor(HWND dialog, const std::string& folder) {
    // A wParam of -1 searches the whole list from its start. When nothing matches, CB_ERR (-1)
    // comes back, which is why callers check for >= 0.
    return static_cast<int>(SendDlgItemMessageA(dialog, folderListId, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                reinterpret_cast<LPARAM>(folder.c_str())));
}

// Rows of the completion text's block that hold dark text pixels.
int lowestTextRow(const Screenshot& shot) {
    // Starts at -1, which stays the answer when the block holds no dark pixel.
    int lowest = -1;
    // Rows run top to bottom, so the last dark row found is the lowest. The block is x 274 to 489
    // and y 95 to 169, cut to the shot's size. A pixel counts as text when its red, green and blue
    // are all below 60.
    for (int y = 95; y < 170 && y < shot.height; ++y)
        for (int x = 274; x < 490 && x < shot.width; ++x)
            if (GetRValue(shot.pixel(x, y)) < 60 && GetGValue(shot.pixel(x, y)) < 60 &&
                GetBValue(shot.pixel(x, y)) < 60)
                lowest = y;
    return lowest;
}

// Each test gets a fresh temporary folder and a registry value that points at its
// "Editor\\Plug-Ins" folder. The members' destructors remove both again after the test.
class InstallerDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // The service hooks write into namespace-scope state that outlives each test, so it is
        // reset here.
        browserAnswers.clear();
        browserOpened = 0;
        shellCalls.clear();
        messageBoxes.clear();
        // make ends the path with a backslash, which is why tests can append "Oakhurst\\"
        // directly.
        hostFolder = temp.make("Editor\\Plug-Ins");
        // uniqueName gives each test a subkey of its own. Its PluginPath value is the folder the
        // tests expect the installer to offer as hostFolder + "Oakhurst\\".
        registry.setText(HKEY_CURRENT_USER, "Software\\Adobe\\Photoshop\\" + uniqueName("GlissadeDialogTest"),
                         "PluginPath", hostFolder);
    }
    TempFolder temp;
    RegistryFixture registry;
    std::string hostFolder;
    const InstallerServices services = answeredServices();
};

TEST_F(InstallerDialog, ChoicePageListsFoldersAndTogglesInstallWithTheComponent) {
    std::vector<DialogStep> steps = {
        [&](HWND dialog, InstallerState& installer) {
            RECT client = {};
            GetClientRect(dialog, &client);
            EXPECT_EQ(client.right, installer.width);
            EXPECT_EQ(client.bottom, installer.height);
            char title[80] = {};
            GetWindowTextA(dialog, title, sizeof title);
            EXPECT_STREQ(title, windowTitle);
            const int count = listCount(dialog);
            // The detected folders plus the BROWSE entry at the end: one detected folder gives two
            // entries, with BROWSE at index 1.
            EXPECT_EQ(count, installer.folderCount + 1);
            EXPECT_EQ(listEntry(dialog, count - 1), browseEntry);
            EXPECT_EQ(listSelection(dialog), 0);
            EXPECT_GE(entryFor(dialog, hostFolder + "Oakhurst\\"), 0) << hostFolder;
            EXPECT_NE(GetFocus(), GetDlgItem(dialog, folderListId));
            takeScreenshot(dialog, "installer-choice");
        },
        [&](HWND dialog, InstallerState& installer) {
            // The component starts ticked, and the click unticks it for the next step.
            EXPECT_EQ(component(installer)->value, 2);
            clickComponent(dialog);
        },
        [&](HWND dialog, InstallerState& installer) {
            EXPECT_EQ(component(installer)->value, 0);
            EXPECT_FALSE(button(installer, installSlot)->visible);
            // Install does nothing without a component
            pickFolder(dialog, entryFor(dialog, hostFolder + "Oakhurst\\"));
            // IDOK is sent straight to the dialog, past the hidden button, so the check covers the
            // command handler itself.
            SendMessageA(dialog, WM_COMMAND, IDOK, 0);
            EXPECT_EQ(installer.installed, 0);
            clickComponent(dialog);
        },
        [&](HWND dialog, InstallerState& installer) {
            EXPECT_EQ(component(installer)->value, 2);
            EXPECT_TRUE(button(installer, installSlot)->visible);
            // the link opens the maker's page through the shell, maximised
            click(dialog, 301, 21);
        },
        [&](HWND dialog, InstallerState&) {
            // The click at (301,21) in the step before must have reached recordShell exactly once.
            ASSERT_EQ(shellCalls.size(), 1u);
            EXPECT_EQ(shellCalls[0].first, installerWebPage);
            EXPECT_EQ(shellCalls[0].second, SW_SHOWMAXIMIZED);
            // Cancel ends the dialog. The run must return 0 and must leave no Oakhurst folder
            // behind, since nothing was installed.
            clickButton(dialog, cancelSlot);
        },
    };
    EXPECT_EQ(runInstallerWith(steps, services), 0);
    EXPECT_FALSE(fileExists(hostFolder + "Oakhurst"));
    EXPECT_TRUE(messageBoxes.empty());
}

TEST_F(InstallerDialog, BrowsedFolderReplacesTheOneBrowsedBefore) {
    const std::string first = temp.make("First Browse");
    const std::string second = temp.make("Second Browse");
    // Four answers, used in turn: first without its trailing backslash, second as made, a cancel,
    // and a folder that does not exist. browserOpened must reach 4. The first entry is expected
    // back with a backslash, as make returned it.
    browserAnswers = {first.substr(0, first.size() - 1), second, "", temp.path() + "Missing"};
    std::vector<DialogStep> steps = {
        [&](HWND dialog, InstallerState& installer) { pickFolder(dialog, installer.folderCount); },
        [&](HWND dialog, InstallerState& installer) {
            // Picking BROWSE at index folderCount put the browsed folder there and pushed BROWSE
            // to folderCount + 1.
            EXPECT_EQ(listEntry(dialog, installer.folderCount), first);
            EXPECT_EQ(listSelection(dialog), installer.folderCount);
            // BROWSE now sits one further down, so browsing again uses folderCount + 1.
            pickFolder(dialog, installer.folderCount + 1);
        },
        [&](HWND dialog, InstallerState& installer) {
            // the browsed entry is replaced, not added; BROWSE stays last
            EXPECT_EQ(listCount(dialog), installer.folderCount + 2);
            EXPECT_EQ(listEntry(dialog, installer.folderCount), second);
            EXPECT_EQ(listEntry(dialog, installer.folderCount + 1), browseEntry);
            pickFolder(dialog, installer.folderCount + 1);
        },
        [&](HWND dialog, InstallerState& installer) {
            // cancelled: back to the first entry
            EXPECT_EQ(listSelection(dialog), 0);
            // Opens the browser a fourth time, which answers with the missing folder.
            pickFolder(dialog, installer.folderCount + 1);
        },
        [&](HWND dialog, InstallerState& installer) {
            // a folder that cannot be entered: back to the first entry as well
            EXPECT_EQ(listSelection(dialog), 0);
            // The failed browse leaves the earlier browsed entry in place.
            EXPECT_EQ(listEntry(dialog, installer.folderCount), second);
            EXPECT_EQ(browserOpened, 4);
            // Install on the BROWSE entry does nothing
            SendMessageA(GetDlgItem(dialog, folderListId), CB_SETCURSEL, installer.folderCount + 1, 0);
            SendMessageA(dialog, WM_COMMAND, IDOK, 0);
            EXPECT_EQ(installer.installed, 0);
            SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        },
    };
    runInstallerWith(steps, services);
}

TEST_F(InstallerDialog, InstallWritesThePlugInIntoTheMakersFolderAndShowsTheCompletionPage) {
    // Filled on the choice page and checked after the run, against the same row 145 as the
    // completion page.
    int choiceTextRow = -1;
    std::vector<DialogStep> steps = {
        [&](HWND dialog, InstallerState&) {
            choiceTextRow = lowestTextRow(takeScreenshot(dialog, "choice-for-comparison"));
            pickFolder(dialog, entryFor(dialog, hostFolder + "Oakhurst\\"));
            clickButton(dialog, installSlot);
        },
        [&](HWND dialog, InstallerState& installer) {
            EXPECT_EQ(installer.installed, 1);
            RECT list = {};
            // The completion page keeps the folder list window. Its top-left corner, in client
            // coordinates, must lie at or below the client height, outside the visible area.
            GetWindowRect(GetDlgItem(dialog, folderListId), &list);
            POINT corner = {list.left, list.top};
            ScreenToClient(dialog, &corner);
            EXPECT_GE(corner.y, installer.height) << "the folder list is still in view";
            LOGFONTA font = {};
            // A positive lfHeight is the cell height in logical units; after the install the
            // normal font must have 16.
            GetObjectA(installer.frameContext.normalFont, sizeof font, &font);
            EXPECT_EQ(font.lfHeight, 16);
            EXPECT_TRUE(button(installer, finishSlot)->visible && button(installer, finishSlot)->enabled);
            EXPECT_FALSE(button(installer, installSlot)->visible || button(installer, cancelSlot)->visible ||
                         component(installer)->visible);
            // The picture button stays visible but must not take clicks.
            EXPECT_TRUE(button(installer, pictureSlot)->visible && !button(installer, pictureSlot)->enabled);
            const Screenshot shot = takeScreenshot(dialog, "installer-completed");
            // the three lines in the larger font reach below where the smaller one would end
            EXPECT_GE(lowestTextRow(shot), 145);
            clickButton(dialog, finishSlot);
        },
    };
    EXPECT_EQ(runInstallerWith(steps, services), 0);
    // The choice page's text must end above row 145 and the completed page's at or below it, so
    // the larger font is what moves the text down.
    EXPECT_LT(choiceTextRow, 145);
    // Compares all bytes with the plug-in named on the command line; on failure only the size
    // written is printed.
    const std::string written = readFile(hostFolder + "Oakhurst\\Glissade.8bf");
    EXPECT_TRUE(written == readFile(pluginPath)) << "written " << written.size() << " bytes";
}

TEST_F(InstallerDialog, EnterInstallsAndThenFinishes) {
    const std::string browsed = temp.make("Browsed");
    browserAnswers = {browsed};
    std::vector<DialogStep> steps = {
        [&](HWND dialog, InstallerState& installer) { pickFolder(dialog, installer.folderCount); },
        [&](HWND, InstallerState&) {
            // Posted rather than sent, so the keys pass through the dialog's message loop as typed
            // keys do, reaching whatever control has the focus.
            PostMessageA(GetFocus(), WM_KEYDOWN, VK_RETURN, 0);
            PostMessageA(GetFocus(), WM_KEYUP, VK_RETURN, 0);
        },
        [&](HWND dialog, InstallerState& installer) {
            // a browsed folder takes the plug-in directly
            EXPECT_EQ(installer.installed, 1);
            // A browsed folder ends with a backslash and gets the file directly, with no Oakhurst
            // subfolder.
            EXPECT_TRUE(fileExists(browsed + "Glissade.8bf"));
            // on the completion page Enter ends the dialog
            PostMessageA(GetFocus() ? GetFocus() : dialog, WM_KEYDOWN, VK_RETURN, 0);
        },
    };
    runInstallerWith(steps, services);
}

// Dark text pixels in the prompt line above the folder list; the shot is the
// whole client area, the size of the background picture.
int promptInk(const Screenshot& shot) {
    // Scans the 16 rows from height - 86 up to height - 71, between x 20 and width - 17. For a 500
    // by 300 shot, that is rows 214 to 229 and columns 20 to 483.
    int ink = 0;
    for (int y = shot.height - 86; y < shot.height - 70; ++y)
        for (int x = 20; x < shot.width - 16; ++x)
            if (GetRValue(shot.pixel(x, y)) < 60 && GetGValue(shot.pixel(x, y)) < 60 &&
                GetBValue(shot.pixel(x, y)) < 60)
                ++ink;
    return ink;
}

// Unticked, the plug-in has nothing to install: the prompt says so in place of
// the folder prompt, and says where to install again once it is ticked.
TEST_F(InstallerDialog, UntickedComponentIsExplainedInThePrompt) {
    std::vector<Screenshot> shots;
    std::vector<DialogStep> steps = {
        [&](HWND dialog, InstallerState& installer) {
            // The folder prompt is shown while the component is ticked.
            EXPECT_STREQ(promptText(installer), choosePrompt);
            shots.push_back(takeScreenshot(dialog, "prompt-ticked"));
            clickComponent(dialog);
        },
        [&](HWND dialog, InstallerState& installer) {
            EXPECT_FALSE(button(installer, installSlot)->visible);
            EXPECT_STREQ(promptText(installer), nothingChosenPrompt);
            // Paints the changed prompt before the screenshot, so the shot shows the new text.
            UpdateWindow(dialog);
            shots.push_back(takeScreenshot(dialog, "installer-unticked"));
            clickComponent(dialog);
        },
        [&](HWND dialog, InstallerState& installer) {
            EXPECT_TRUE(button(installer, installSlot)->visible);
            EXPECT_STREQ(promptText(installer), choosePrompt);
            clickButton(dialog, cancelSlot);
        },
    };
    EXPECT_EQ(runInstallerWith(steps, services), 0);
    ASSERT_EQ(shots.size(), 2u);
    // Both prompts must draw text, and the two shots must differ.
    EXPECT_GT(promptInk(shots[0]), 0);
    EXPECT_GT(promptInk(shots[1]), 0);
    EXPECT_NE(shots[0].bgr, shots[1].bgr) << "the prompt did not change on screen";
}

// With no editor found only BROWSE is listed and selected: Install opens the
// folder browser, a cancel leaves the dialog as it was, a chosen folder
// takes the plug-in.
TEST_F(InstallerDialog, InstallWithNothingDetectedAsksForTheFolder) {
    const std::string chosen = temp.make("Chosen");
    // The first Install meets a cancel; the second gets the chosen folder.
    browserAnswers = {"", chosen};
    std::vector<DialogStep> steps = {
        [&](HWND dialog, InstallerState& installer) {
            // Emptying the candidates and refilling the list in the running dialog leaves BROWSE
            // as the only entry, at index 0.
            installer.candidates = FolderCandidates{};
            fillFolderList(installer, dialog);
            ASSERT_EQ(listCount(dialog), 1);
            EXPECT_EQ(listSelection(dialog), 0);
            // With BROWSE selected, Install opens the folder browser.
            clickButton(dialog, installSlot);
        },
        [&](HWND dialog, InstallerState& installer) {
            EXPECT_EQ(browserOpened, 1);
            EXPECT_EQ(installer.installed, 0);
            // After the cancel, nothing is installed and BROWSE is still selected.
            EXPECT_EQ(listSelection(dialog), 0);
            clickButton(dialog, installSlot);
        },
        [&](HWND dialog, InstallerState& installer) {
            EXPECT_EQ(browserOpened, 2);
            EXPECT_EQ(installer.installed, 1);
            // The chosen folder now takes index 0.
            EXPECT_EQ(listEntry(dialog, 0), chosen);
            EXPECT_TRUE(fileExists(chosen + "Glissade.8bf"));
            clickButton(dialog, finishSlot);
        },
    };
    EXPECT_EQ(runInstallerWith(steps, services), 0);
    EXPECT_TRUE(messageBoxes.empty());
}

// Windows made by this thread while a hook counts them.
int createdWindows = 0;
// Counts each HCBT_CREATEWND and passes every code on to the next hook.
LRESULT CALLBACK countCreatedWindows(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND)
        ++createdWindows;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST(InstallerProgram, SecondCopyInTheSameSessionShowsNothing) {
    // While this thread owns the mutex named instanceMutexName, the installer finds a copy already
    // running. It must then return 0 without creating a window or showing a message box.
    HANDLE held = CreateMutexA(nullptr, TRUE, instanceMutexName);
    ASSERT_NE(held, nullptr);
    messageBoxes.clear();
    createdWindows = 0;
    // The hook is limited to this thread, so windows made by other threads are not counted.
    HHOOK hook = SetWindowsHookExA(WH_CBT, countCreatedWindows, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    EXPECT_EQ(runInstaller(GetModuleHandleA(nullptr), answeredServices()), 0);
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(createdWindows, 0) << "a dialog was opened";
    EXPECT_TRUE(messageBoxes.empty());
    // Released and closed so that later runs in this process no longer see a running copy.
    ReleaseMutex(held);
    CloseHandle(held);
}

TEST(InstallerProgram, DialogThatCannotBeCreatedIsReported) {
    messageBoxes.clear();
    // a module without the dialog template
    HMODULE other = LoadLibraryExA(fixturePath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(other, nullptr);
    // The fixture module is passed as the installer's instance, so creating the dialog from it
    // fails. The installer must return 0 after exactly one message box with the expected text.
    EXPECT_EQ(runInstaller(reinterpret_cast<HINSTANCE>(other), answeredServices()), 0);
    FreeLibrary(other);
    EXPECT_EQ(messageBoxes, std::vector<std::string>{"E"});
}

}  // namespace
