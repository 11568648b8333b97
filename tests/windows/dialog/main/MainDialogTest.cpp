// The filter dialog opened by the continue call, as a host's call opens it,
// and driven with the messages a user causes. The plug-in's code and resources
// are linked into this program, so the tests can see its state and give it
// their own message box and shell.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "plugin/dialog/FilterDialogStep.h"
#include "plugin/dialog/MainDialog.h"
#include "plugin/dialog/MainDialogRules.h"
#include "plugin/dialog/Navigator.h"
#include "plugin/dialog/ParameterSlider.h"
#include "plugin/dialog/PreviewArea.h"
#include "plugin/host/FilterJob.h"
#include "plugin/host/PlugInModule.h"
#include "plugin/host/PlugInContext.h"
#include "plugin/host/RunFilter.h"
#include "plugin/host/Selectors.h"
#include "skin/ImageCheckBox.h"
#include "skin/ShellOpen.h"

namespace {

// One step of a user's session; true when it is done and the next may follow.
using Step = std::function<bool(HWND dialog)>;

std::vector<Step> script;
size_t nextStep = 0;
std::vector<std::string> shellCalls;

INT_PTR recordingShell(HWND, const char* target, int) {
    shellCalls.push_back(target);
    return 42;
}

std::vector<std::string> warnings;

int recordingMessageBox(HWND, const char* text, const char*, UINT) {
    warnings.push_back(text);
    return IDOK;
}

// The context of the continue call under test, while its dialog step runs.
PlugInContext* openContext = nullptr;
bool dialogLeftBehind = false;

// The dialog step with this test's message box and shell: a small screen's
// warning must not wait for a user, and no browser or help viewer starts.
int16_t dialogStepUnderTest(PlugInContext& context) {
    DialogServices services;
    services.messageBox = recordingMessageBox;
    services.openWithShell = recordingShell;
    openContext = &context;
    const int16_t result = runFilterDialog(context, services);
    dialogLeftBehind = context.dialog != nullptr;
    openContext = nullptr;
    return result;
}

// Stores the window in *result and stops the enumeration if it is the filter dialog.
BOOL CALLBACK takeIfFilterDialog(HWND window, LPARAM result) {
    RECT client = {};
    GetClientRect(window, &client);
    // the dialog step makes only MainDialogs, and only they have this client size
    if (!SkinDialog::of(window) || client.right != mainDialogWidth || client.bottom != mainDialogHeight)
        return TRUE;
    *reinterpret_cast<MainDialog**>(result) = static_cast<MainDialog*>(SkinDialog::of(window));
    return FALSE;
}

// The filter dialog among this thread's windows, or null before it has initialised.
MainDialog* findOpenDialog() {
    MainDialog* found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), takeIfFilterDialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

// The dialog while it is open.
MainDialog& openDialog() {
    return *findOpenDialog();
}

FilterJob& openJob() {
    return *openContext->job;
}

// The preview has painted and has nothing left to recompute.
bool previewSettled() {
    if (!openContext || !findOpenDialog())
        return false;
    PreviewArea* area = openDialog().controls.previewArea;
    return area && area->started && !area->recomputePending;
}

VOID CALLBACK playScript(HWND, UINT, UINT_PTR, DWORD) {
    if (!previewSettled())
        return;
    HWND dialog = openDialog().frameContext.window;
    if (!dialog || !IsWindow(dialog) || !previewSettled() || nextStep >= script.size())
        return;
    if (script[nextStep](dialog))
        ++nextStep;
}

LPARAM at(int x, int y) {
    return MAKELPARAM(x, y);
}

// A point inside a control's box, off its corner, where a user would press.
LPARAM inside(mainControl::Index control) {
    const LayoutBox& box = layoutOf(control).box;
    return at(box.x + 2, box.y + 2);
}

// A press and release of the left button at one place.
void click(HWND dialog, LPARAM point) {
    SendMessageA(dialog, WM_MOUSEMOVE, 0, point);
    SendMessageA(dialog, WM_LBUTTONDOWN, MK_LBUTTON, point);
    SendMessageA(dialog, WM_LBUTTONUP, 0, point);
}

// Grabs the radius knob and drags it to value, a pixel at a time.
Step dragRadiusTo(int value) {
    return [value](HWND dialog) {
        const LayoutBox& groove = layoutOf(mainControl::radiusSlider).box;
        const int from = openDialog().controls.radiusSlider->getValue();
        SendMessageA(dialog, WM_LBUTTONDOWN, MK_LBUTTON, at(groove.x + from, groove.y));
        const int direction = value > from ? 1 : -1;
        for (int x = from; x != value; x += direction)
            SendMessageA(dialog, WM_MOUSEMOVE, MK_LBUTTON, at(groove.x + x + direction, groove.y));
        SendMessageA(dialog, WM_LBUTTONUP, 0, at(groove.x + value, groove.y));
        return true;
    };
}

Step sideButton(WORD button) {
    return [button](HWND dialog) {
        SendMessageA(dialog, WM_XBUTTONUP, MAKEWPARAM(0, button), at(300, 300));
        return true;
    };
}

Step check(std::function<void()> expectations) {
    return [expectations](HWND) {
        expectations();
        return true;
    };
}

Step press(int command) {
    return [command](HWND dialog) {
        PostMessageA(dialog, WM_SKIN_COMMAND, command, 0);
        return true;
    };
}

int packedRadius(const uint8_t* block) {
    int position = firstValueBit;
    int32_t radius = -1;
    readBits(block, position, 7, radius);
    return radius;
}

// A noisy picture with a bright disc: something for the smoothing to do.
std::vector<uint8_t> testPicture(int width, int height, int planes) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * planes);
    uint32_t state = 99;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < planes; ++c) {
                state = state * 1664525u + 1013904223u;
                const int dx = x - width / 2, dy = y - height / 2;
                const int base = (dx * dx + dy * dy < width * width / 9 ? 180 : 60) + c * 10;
                pixels[(static_cast<size_t>(y) * width + x) * planes + c] =
                    static_cast<uint8_t>(base + static_cast<int>(state >> 27) - 16);
            }
    return pixels;
}

class MainDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        plugInModule = GetModuleHandleA(nullptr);
        script.clear();
        nextStep = 0;
        shellCalls.clear();
        warnings.clear();
        dialogLeftBehind = false;
    }

    void describeImage(int width, int height) {
        input = testPicture(width, height, 3);
        output.assign(input.size(), 0);
        record = FilterRecord{};
        record.imageSize.h = static_cast<int16_t>(width);
        record.imageSize.v = static_cast<int16_t>(height);
        record.planes = 3;
        record.filterCase = filterCaseFlatImageNoSelection;
        record.platformData = &platform;
    }

    // Start and continue as a host calls them, with the script playing in the dialog.
    int16_t runFilterSession() {
        HostRequest request;
        EXPECT_EQ(startFilter(record, request), resultSuccess);
        record.inData = input.data();
        record.outData = output.data();
        record.inRowBytes = record.outRowBytes = record.imageSize.h * 3;
        const UINT_PTR timer = SetTimer(nullptr, 0, 40, playScript);
        const ContinueSteps steps = {dialogStepUnderTest, runFilter};
        const int16_t result = continueFilter(record, request, steps);
        KillTimer(nullptr, timer);
        EXPECT_FALSE(dialogLeftBehind) << "the context still points at the closed dialog";
        EXPECT_EQ(nextStep, script.size()) << "the script did not play to its end";
        return result;
    }

    // What the engine makes of the same image at the given radius, without a dialog.
    std::vector<uint8_t> engineResult(int radius) {
        std::vector<uint8_t> expected(input.size(), 0);
        FilterRecord plain = record;
        plain.inData = input.data();
        plain.outData = expected.data();
        plain.inRowBytes = plain.outRowBytes = plain.imageSize.h * 3;
        HostRequest request;
        startFilter(plain, request);
        wantedRadius = radius;
        const ContinueSteps steps = {[](PlugInContext& context) -> int16_t {
                                         std::memcpy(context.block, defaultParameterBlock, parameterBlockSize);
                                         int position = firstValueBit;
                                         writeBits(context.block, position, 7, wantedRadius);
                                         return resultSuccess;
                                     },
                                     runFilter};
        EXPECT_EQ(continueFilter(plain, request, steps), resultSuccess);
        return expected;
    }

    static int wantedRadius;
    PlatformData platform = {nullptr};
    FilterRecord record{};
    std::vector<uint8_t> input, output;
};
int MainDialogTest::wantedRadius = 0;

TEST_F(MainDialogTest, OpensWithTheFactoryPresetAndCancelLeavesTheImage) {
    describeImage(300, 200);
    script = {check([] {
                  EXPECT_EQ(openDialog().controls.radiusSlider->getValue(), 40);
                  EXPECT_EQ(openDialog().controls.previewCheck->getValue(), 2);
                  EXPECT_EQ(openDialog().controls.zoom100Check->getValue(), 2);
                  EXPECT_EQ(openDialog().controls.zoom200Check->getValue(), 0);
                  EXPECT_FALSE(openDialog().controls.detailSlider->visible);
                  RECT client;
                  GetClientRect(openDialog().frameContext.window, &client);
                  EXPECT_EQ(client.right, 905);
                  EXPECT_EQ(client.bottom, 643);
                  char caption[64];
                  GetWindowTextA(openDialog().frameContext.window, caption, sizeof caption);
                  EXPECT_NE(std::string(caption).find("1.40"), std::string::npos);
                  // the hidden preset list lists the factory preset
                  HWND list = GetDlgItem(openDialog().frameContext.window, 1033);
                  EXPECT_FALSE(IsWindowVisible(list));
                  char entry[64] = "";
                  SendMessageA(list, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(entry));
                  EXPECT_STREQ(entry, "Default");
              }),
              press(commandCancel)};
    const HostRect requested = {0, 0, 200, 300};
    EXPECT_EQ(runFilterSession(), resultUserCanceled);
    EXPECT_EQ(std::memcmp(&record.inRect, &requested, sizeof requested), 0);
    EXPECT_EQ(std::memcmp(&record.outRect, &requested, sizeof requested), 0);
}

// The parameter packing finds each parameter's control by its place in the
// frame's list: the dialog makes them in the layout's order.
TEST_F(MainDialogTest, ControlsStandAtTheirPlacesInTheLayout) {
    describeImage(120, 90);
    script = {check([] {
                  const MainDialogControls& controls = openDialog().controls;
                  const SkinFrame& frame = openDialog().frame;
                  EXPECT_EQ(frame.context->controlCount, int{mainControl::count});
                  const std::pair<const Control*, mainControl::Index> placed[] = {
                      {controls.radiusSlider, mainControl::radiusSlider},
                      {controls.previewCheck, mainControl::previewCheck},
                      {controls.navigator, mainControl::navigator},
                      {controls.zoom100Check, mainControl::zoom100Check},
                      {controls.zoom200Check, mainControl::zoom200Check},
                      {controls.detailSlider, mainControl::detailSlider},
                      {controls.previewArea, mainControl::previewArea},
                  };
                  for (const auto& [control, place] : placed)
                      EXPECT_EQ(frame.control(place), control) << "place " << place;
                  for (const ControlLayout& row : mainDialogLayout)
                      EXPECT_EQ(frame.control(row.control)->commandId, row.command) << "place " << row.control;
              }),
              press(commandCancel)};
    EXPECT_EQ(runFilterSession(), resultUserCanceled);
}

TEST_F(MainDialogTest, ApplyAfterADragSmoothsWithTheNewRadius) {
    describeImage(240, 180);
    script = {dragRadiusTo(60), check([] { EXPECT_EQ(openDialog().controls.radiusSlider->getValue(), 60); }),
              press(commandApply)};
    EXPECT_EQ(runFilterSession(), resultSuccess);
    const HostRect empty = {0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(&record.inRect, &empty, sizeof empty), 0);
    EXPECT_EQ(std::memcmp(&record.outRect, &empty, sizeof empty), 0);
    EXPECT_TRUE(output == engineResult(60));
    EXPECT_FALSE(output == engineResult(40));
}

TEST_F(MainDialogTest, SideButtonsStepThroughTheSettingsShown) {
    describeImage(200, 150);
    auto shows = [](int radius) {
        return check([radius] {
            EXPECT_EQ(openDialog().controls.radiusSlider->getValue(), radius);
            EXPECT_EQ(packedRadius(openJob().lastRunBlock), radius);
        });
    };
    script = {dragRadiusTo(60), dragRadiusTo(80),     shows(80), sideButton(XBUTTON1), shows(60), sideButton(XBUTTON1),
              shows(40),        sideButton(XBUTTON2), shows(60), press(commandCancel)};
    EXPECT_EQ(runFilterSession(), resultUserCanceled);
}

TEST_F(MainDialogTest, ZoomBoxesFlipTogether) {
    describeImage(200, 150);
    script = {[](HWND dialog) {
                  click(dialog, inside(mainControl::zoom100Check));
                  return true;
              },
              check([] {
                  EXPECT_EQ(openDialog().controls.zoom100Check->getValue(), 0);
                  EXPECT_EQ(openDialog().controls.zoom200Check->getValue(), 2);
                  EXPECT_EQ(openJob().engine.region.zoom, 200);
              }),
              [](HWND dialog) {
                  click(dialog, inside(mainControl::zoom100Check));
                  return true;
              },
              check([] {
                  EXPECT_EQ(openDialog().controls.zoom100Check->getValue(), 2);
                  EXPECT_EQ(openDialog().controls.zoom200Check->getValue(), 0);
                  EXPECT_EQ(openJob().engine.region.zoom, 100);
              }),
              press(commandCancel)};
    EXPECT_EQ(runFilterSession(), resultUserCanceled);
}

TEST_F(MainDialogTest, PreviewSwitchedOffShowsTheUntouchedImageForOneRun) {
    describeImage(200, 150);
    static std::vector<uint8_t>* source = nullptr;
    source = &input;
    script = {[](HWND dialog) {
                  click(dialog, inside(mainControl::previewCheck));
                  return true;
              },
              check([] {
                  EXPECT_EQ(openDialog().controls.previewCheck->getValue(), 0);
                  // the display holds the source pixels, in the screen's blue-green-red once shown
                  const PreviewArea* area = openDialog().controls.previewArea;
                  ASSERT_NE(area->displayPixels, nullptr);
                  int differing = 0;
                  for (int y = 0; y < 150; ++y)
                      for (int x = 0; x < 200; ++x)
                          for (int c = 0; c < 3; ++c) {
                              const int shown = area->displayPixels[(y * 600 + x) * 3 + (area->converted ? 2 - c : c)];
                              differing += shown != (*source)[(y * 200 + x) * 3 + c];
                          }
                  EXPECT_EQ(differing, 0);
              }),
              dragRadiusTo(50), check([] { EXPECT_EQ(openDialog().controls.previewCheck->getValue(), 2); }),
              press(commandCancel)};
    EXPECT_EQ(runFilterSession(), resultUserCanceled);
}

TEST_F(MainDialogTest, F1WritesTheHelpFileNextToThePlugInAndOpensIt) {
    describeImage(120, 90);
    char folder[MAX_PATH];
    GetModuleFileNameA(nullptr, folder, MAX_PATH);
    std::string helpPath = folder;
    helpPath = helpPath.substr(0, helpPath.rfind('\\') + 1) + "Glissade.chm";
    DeleteFileA(helpPath.c_str());
    script = {[](HWND dialog) {
                  SendMessageA(dialog, WM_HELP, 0, 0);
                  return true;
              },
              press(commandCancel)};
    EXPECT_EQ(runFilterSession(), resultUserCanceled);
    EXPECT_NE(GetFileAttributesA(helpPath.c_str()), INVALID_FILE_ATTRIBUTES);
    ASSERT_EQ(shellCalls.size(), 1u);
    EXPECT_EQ(shellCalls[0], helpPath);
    DeleteFileA(helpPath.c_str());
}

// The meter of a paint reports only a run made during that paint: a run
// started outside any paint must not be timed by the next one.
TEST_F(MainDialogTest, APaintWithoutARunLeavesTheMeterAsItWas) {
    describeImage(120, 90);
    script = {check([] {
                  PreviewArea* area = openDialog().controls.previewArea;
                  const std::string before = area->meterText;
                  area->startTick = GetTickCount() - 250;
                  HWND window = openDialog().frameContext.window;
                  InvalidateRect(window, nullptr, FALSE);
                  UpdateWindow(window);
                  EXPECT_EQ(area->startTick, 0u);
                  EXPECT_EQ(std::string(area->meterText), before);
              }),
              press(commandCancel)};
    EXPECT_EQ(runFilterSession(), resultUserCanceled);
}

// The installer offers first the folder the plug-in last ran from: opening the
// dialog records the module's folder, ending in its backslash and stored
// without a terminating zero, in both hives.
TEST_F(MainDialogTest, OpeningRecordsThePlugInsFolderForTheInstaller) {
    constexpr const char* makerKey = "Software\\Oakhurst";
    for (HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
        RegDeleteKeyValueA(hive, makerKey, "PluginsDir");
    describeImage(120, 90);
    script = {press(commandCancel)};
    EXPECT_EQ(runFilterSession(), resultUserCanceled);

    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    folder = folder.substr(0, folder.rfind('\\') + 1);
    for (HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        char stored[MAX_PATH + 1] = {};
        DWORD size = MAX_PATH, type = 0;
        ASSERT_EQ(RegGetValueA(hive, makerKey, "PluginsDir", RRF_RT_ANY | RRF_NOEXPAND, &type, stored, &size),
                  ERROR_SUCCESS);
        EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
        EXPECT_EQ(std::string(stored, size), folder);
        // leave no folder behind for the installer's scan to find
        RegDeleteKeyValueA(hive, makerKey, "PluginsDir");
    }
}

TEST_F(MainDialogTest, TheHomePageLinkGoesThroughTheShell) {
    describeImage(120, 90);
    script = {press(commandHomePage), press(commandCancel)};
    EXPECT_EQ(runFilterSession(), resultUserCanceled);
    ASSERT_EQ(shellCalls.size(), 1u);
    EXPECT_EQ(shellCalls[0], homePageAddress);
}

// The window on the screen this test runs on: on screens too small for it
// (the small-screen test runs this under 800 x 600 and 1024 x 768 displays)
// the warning comes first, and the window never leaves the work area's top
// left corner, so its caption stays in reach. GLISSADE_SCREEN (e.g. 800x600)
// names the screen the test expects to run on.
TEST_F(MainDialogTest, WindowStaysInsideTheWorkAreaOfAnyScreen) {
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    if (const char* expected = std::getenv("GLISSADE_SCREEN")) {
        ASSERT_EQ(std::to_string(screenWidth) + "x" + std::to_string(screenHeight), expected);
    }
    describeImage(160, 120);
    RECT window = {}, work = {};
    script = {[&](HWND dialog) {
                  GetWindowRect(dialog, &window);
                  MONITORINFO monitor = {};
                  monitor.cbSize = sizeof monitor;
                  GetMonitorInfoA(MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST), &monitor);
                  work = monitor.rcWork;
                  return true;
              },
              press(commandCancel)};
    EXPECT_EQ(runFilterSession(), resultUserCanceled);

    const bool small = screenWidth < 1000 || screenHeight < 740;
    EXPECT_EQ(warnings.size(), small ? 1u : 0u) << screenWidth << " x " << screenHeight;
    EXPECT_GE(window.left, work.left);
    EXPECT_GE(window.top, work.top);
    const bool fitsAcross = window.right - window.left <= work.right - work.left;
    const bool fitsDown = window.bottom - window.top <= work.bottom - work.top;
    if (fitsAcross) {
        EXPECT_LE(window.right, work.right);
        EXPECT_LE(std::abs((window.left - work.left) - (work.right - window.right)), 1) << "centred across";
    } else {
        EXPECT_EQ(window.left, work.left);
    }
    if (fitsDown) {
        EXPECT_LE(window.bottom, work.bottom);
        EXPECT_LE(std::abs((window.top - work.top) - (work.bottom - window.bottom)), 1) << "centred down";
    } else {
        EXPECT_EQ(window.top, work.top);
    }
}

// Off a small screen Apply and Cancel are still in reach of the keyboard.
TEST_F(MainDialogTest, EnterAppliesAndEscCancels) {
    struct Case {
        WPARAM key;
        int16_t result;
    };
    for (Case c : {Case{VK_ESCAPE, resultUserCanceled}, Case{VK_RETURN, resultSuccess}}) {
        describeImage(120, 90);
        script = {[c](HWND dialog) {
            PostMessageA(dialog, WM_KEYDOWN, c.key, 1);
            PostMessageA(dialog, WM_KEYUP, c.key, 0xC0000001);
            return true;
        }};
        nextStep = 0;
        EXPECT_EQ(runFilterSession(), c.result) << "key " << c.key;
    }
}

TEST(MainDialogRules, ScreenWarningForSmallScreensOnly) {
    char text[160];
    ASSERT_TRUE(screenWarning(800, 600, text, sizeof text));
    EXPECT_STREQ(text, "You are using 800 x 600 screen resolution.\n It is not enough for this filter.");
    EXPECT_TRUE(screenWarning(1000, 739, text, sizeof text));
    EXPECT_TRUE(screenWarning(999, 1024, text, sizeof text));
    EXPECT_FALSE(screenWarning(1000, 740, text, sizeof text));
    EXPECT_FALSE(screenWarning(1024, 768, text, sizeof text));
    EXPECT_FALSE(screenWarning(1280, 1024, text, sizeof text));
}

TEST(MainDialogRules, ThumbnailFadesOutsideTheSelectionAndChecksTransparency) {
    const uint8_t red[3] = {200, 10, 10};
    uint8_t out[3];
    thumbnailColour(red, 255, 0, 0, 0, out);
    EXPECT_EQ(out[0], 227);
    EXPECT_EQ(out[1], 217);
    EXPECT_EQ(out[2], 203);
    thumbnailColour(red, 255, 255, 0, 0, out);
    EXPECT_EQ(out[0], 200);
    // fully transparent: the checkerboard's light or dark square by bit 2 of column XOR row
    thumbnailColour(red, 0, 255, 0, 4, out);
    EXPECT_EQ(out[0], 255);
    thumbnailColour(red, 0, 255, 4, 4, out);
    EXPECT_EQ(out[0], 192);
}

TEST(MainDialogRules, ThumbnailSizeKeepsTheLongerSideAt200) {
    struct Case {
        int width, height, thumbWidth, thumbHeight;
    };
    const Case cases[] = {{3000, 2000, 200, 132}, {2000, 3000, 132, 200}, {500, 500, 200, 200}};
    for (const Case& c : cases) {
        int width = 0, height = 0;
        thumbnailSize(c.width, c.height, width, height);
        EXPECT_EQ(width, c.thumbWidth) << c.width << " x " << c.height;
        EXPECT_EQ(height, c.thumbHeight) << c.width << " x " << c.height;
    }
}

TEST(MainDialogRules, CentredInTheWorkAreaWhereItFitsElseAtItsTopLeft) {
    struct Case {
        RECT work;
        int width, height, x, y;
    };
    for (Case c :
         {Case{{0, 0, 1280, 1024}, 911, 668, (1280 - 911) / 2, (1024 - 668) / 2},
          Case{{0, 0, 800, 600}, 911, 668, 0, 0}, Case{{0, 0, 1024, 768}, 911, 668, (1024 - 911) / 2, (768 - 668) / 2},
          // a task bar on the left and one at the top
          Case{{60, 30, 1024, 768}, 911, 668, 60 + (964 - 911) / 2, 30 + (738 - 668) / 2},
          // wide enough but too low: centred across, flush with the top
          Case{{0, 40, 1920, 640}, 911, 668, (1920 - 911) / 2, 40},
          // a second monitor left of the first
          Case{{-1024, 0, 0, 768}, 911, 668, -1024 + (1024 - 911) / 2, (768 - 668) / 2}}) {
        int x = -1, y = -1;
        windowOrigin(c.work, c.width, c.height, x, y);
        EXPECT_EQ(x, c.x) << c.work.left << ", " << c.work.top << " - " << c.work.right << ", " << c.work.bottom;
        EXPECT_EQ(y, c.y);
    }
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
