#include "installer/InstallerMain.h"

#include <memory>

#include "installer/InstallerDialog.h"
#include "installer/InstallerSettings.h"

int runInstaller(HINSTANCE instance, const InstallerServices& services) {
    HANDLE mutex = CreateMutexA(nullptr, TRUE, instanceMutexName);
    if (!mutex || GetLastError() == ERROR_ALREADY_EXISTS) {
        if (mutex)
            CloseHandle(mutex);
        return 0;
    }
    // the dialog's state lives as long as the dialog; its procedure finds it in the window
    auto installer = std::make_unique<InstallerState>();
    installer->instance = instance;
    installer->services = services;
    installer->frame = std::make_unique<SkinFrame>(&installer->frameContext, instance);
    if (DialogBoxParamA(instance, "MAIN", nullptr, installerDialogProc, reinterpret_cast<LPARAM>(installer.get())) != 0)
        services.showMessageBox(nullptr, "E", nullptr, MB_OK);
    installer.reset();
    ReleaseMutex(mutex);
    CloseHandle(mutex);
    return 0;
}
