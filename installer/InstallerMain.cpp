#include "installer/InstallerMain.h"

#include "installer/InstallerDialog.h"
#include "installer/InstallerSettings.h"

namespace {

int systemMessageBox(HWND owner, const char* text, const char* caption, UINT type) {
    return MessageBoxA(owner, text, caption, type);
}

} // namespace

MessageBoxCall showMessageBox = systemMessageBox;

int runInstaller(HINSTANCE instance) {
    HANDLE mutex = CreateMutexA(nullptr, TRUE, instanceMutexName);
    if (!mutex || GetLastError() == ERROR_ALREADY_EXISTS) {
        if (mutex)
            CloseHandle(mutex);
        return 0;
    }
    installer.instance = instance;
    installer.frame = new SkinFrame(&installerFrameContext, instance, nullptr);
    if (DialogBoxParamA(instance, "MAIN", nullptr, installerDialogProc, 0) != 0)
        showMessageBox(nullptr, "E", nullptr, MB_OK);
    delete installer.frame;
    installer.frame = nullptr;
    ReleaseMutex(mutex);
    CloseHandle(mutex);
    return 0;
}
