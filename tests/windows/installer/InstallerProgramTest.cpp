// The built installer program, started as a user starts it and driven from
// outside: pick the proposed folder, Install, Finish.
#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "installer/InstallerSettings.h"

namespace {

// Starts the program with its quoted path as the whole command line and no inherited handles.
// started records whether CreateProcessA succeeded, and only then does the destructor touch the
// handles.
struct Process {
    PROCESS_INFORMATION info = {};
    bool started = false;

    explicit Process(const std::string& program) {
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        // The quotes keep a path with spaces as one argument. &commandLine[0] gives CreateProcessA
        // the writable buffer its command-line parameter takes.
        std::string commandLine = "\"" + program + "\"";
        started = CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                 &info) != FALSE;
    }
    ~Process() {
        if (!started)
            return;
        // a run that failed half-way must not leave its installer behind
        if (WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(info.hProcess, 1);
            WaitForSingleObject(info.hProcess, 5000);
        }
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
    }
    // True only when the process exits within the time; a timeout or a failed wait gives false.
    bool endsWithin(DWORD milliseconds) const {
        return WaitForSingleObject(info.hProcess, milliseconds) == WAIT_OBJECT_0;
    }
    // Meant for after endsWithin; a process that is still running reports STILL_ACTIVE instead of
    // an exit code.
    DWORD exitCode() const {
        DWORD code = 0;
        GetExitCodeProcess(info.hProcess, &code);
        return code;
    }
};

struct WindowCount {
    int count = 0;
    // Counts visible top-level windows whose title equals windowTitle. Titles are read into 80
    // bytes, and returning TRUE keeps the enumeration going.
    static BOOL CALLBACK visit(HWND window, LPARAM self) {
        char title[80] = {};
        GetWindowTextA(window, title, sizeof title);
        if (IsWindowVisible(window) && std::string(title) == windowTitle)
            reinterpret_cast<WindowCount*>(self)->count += 1;
        return TRUE;
    }
};

int installerWindows() {
    WindowCount counted;
    EnumWindows(WindowCount::visit, reinterpret_cast<LPARAM>(&counted));
    return counted.count;
}

template <typename Condition>
bool waitFor(Condition condition, DWORD milliseconds = 20000) {
    // Polls every 100 ms; the default of 20000 gives 200 tries plus one after the loop. The time
    // spent in condition is not counted, so the real wait can be longer.
    for (DWORD waited = 0; waited < milliseconds; waited += 100) {
        if (condition())
            return true;
        Sleep(100);
    }
    return condition();
}

// Centre of a button picture placed at (x, y), read from the installer's resources.
POINT buttonCentre(unsigned bitmapId, int x, int y) {
    // If the resources or the bitmap fail to load, the size stays zero and the point returned is
    // just (x, y). An 80 by 30 picture at (x, y) gives (x + 40, y + 15).
    HMODULE resources = LoadLibraryExA(installerPath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    HBITMAP bitmap = static_cast<HBITMAP>(LoadImageA(resources, MAKEINTRESOURCEA(bitmapId), IMAGE_BITMAP, 0, 0, 0));
    BITMAP size = {};
    GetObjectA(bitmap, sizeof size, &size);
    DeleteObject(bitmap);
    FreeLibrary(resources);
    return POINT{x + size.bmWidth / 2, y + size.bmHeight / 2};
}

void clickAt(HWND window, POINT point) {
    // Client coordinates, posted as move, press and release to the window under test.
    const LPARAM at = MAKELPARAM(point.x, point.y);
    PostMessageA(window, WM_MOUSEMOVE, 0, at);
    PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(window, WM_LBUTTONUP, 0, at);
}

TEST(InstallerEndToEnd, InstallsIntoTheMakersFolderOfAProposedFolder) {
    TempFolder temp;
    RegistryFixture registry;
    const std::string hostFolder = temp.make("Editor\\Plug-Ins");
    registry.setText(HKEY_CURRENT_USER, "Software\\Adobe\\Photoshop\\" + uniqueName("GlissadeEndToEnd"), "PluginPath",
                     hostFolder);

    Process first(installerPath);
    ASSERT_TRUE(first.started) << installerPath;
    HWND window = nullptr;
    // The assignment inside the condition keeps the found window for the steps that follow.
    ASSERT_TRUE(waitFor([&] { return (window = FindWindowA(nullptr, windowTitle)) && IsWindowVisible(window); }));

    // a second copy exits at once, without a window of its own
    Process second(installerPath);
    ASSERT_TRUE(second.started);
    EXPECT_TRUE(second.endsWithin(10000));
    EXPECT_EQ(second.exitCode(), 0u);
    // The second copy must leave exactly one visible installer window, the first one.
    EXPECT_EQ(installerWindows(), 1);

    HWND list = GetDlgItem(window, folderListId);
    const std::string proposed = hostFolder + "Oakhurst\\";
    const LRESULT index =
        SendMessageA(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(proposed.c_str()));
    ASSERT_GE(index, 0) << "not proposed: " << proposed;
    SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // CB_SETCURSEL sends no notification, so the test sends CBN_SELCHANGE itself, with the list as
    // lParam, for the installer to take the selection.
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(folderListId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));

    RECT client = {};
    GetClientRect(window, &client);
    // The Install and Finish pictures are placed relative to the bottom-right corner of the client
    // area.
    clickAt(window, buttonCentre(installBitmap, client.right - 125, client.bottom - 21));
    const std::string plugin = readFile(pluginPath);
    // The click is posted and handled in the other process, so the file is polled until its bytes
    // match the plug-in.
    EXPECT_TRUE(waitFor([&] { return readFile(proposed + "Glissade.8bf") == plugin; }))
        << "Glissade.8bf was not written into " << proposed;

    clickAt(window, buttonCentre(finishBitmap, client.right - 65, client.bottom - 21));
    EXPECT_TRUE(first.endsWithin(20000)) << "Finish did not end the installer";
    EXPECT_EQ(first.exitCode(), 0u);
}

}  // namespace
