/*
 * Lets only one copy run by holding a named mutex, shows the dialog modally, and destroys the
 * dialog's state before the mutex is released.
 */
#include "installer/InstallerMain.h"

#include <memory>

#include "installer/InstallerDialog.h"
#include "installer/InstallerSettings.h"

int runInstaller(HINSTANCE instance, const InstallerServices& services) {
    HANDLE mutex = CreateMutexA(nullptr, TRUE, instanceMutexName);
    // When the mutex already exists, another copy holds it and this handle does not own it, so the
    // handle is only closed.
    if (!mutex || GetLastError() == ERROR_ALREADY_EXISTS) {
        if (mutex)
            CloseHandle(mutex);
        return 0;
    }
    // the dialog and its state live as long as the dialog runs
    auto installer = std::make_unique<InstallerState>(instance, services);
    if (installer->runModal("MAIN", nullptr) != 0)
        services.showMessageBox(nullptr, "E", nullptr, MB_OK);
    installer.reset();
    ReleaseMutex(mutex);
    CloseHandle(mutex);
    return 0;
}
