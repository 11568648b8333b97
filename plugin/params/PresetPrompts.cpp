#include "PresetPrompts.h"

// The common dialog library is loaded when an export first needs it.
BOOL systemSaveFile(OPENFILENAMEA* request) {
    using Chooser = BOOL(WINAPI*)(OPENFILENAMEA*);
    static const HMODULE library = LoadLibraryA("comdlg32.dll");
    static const Chooser chooser =
        library ? reinterpret_cast<Chooser>(reinterpret_cast<void*>(GetProcAddress(library, "GetSaveFileNameA")))
                : nullptr;
    return chooser ? chooser(request) : FALSE;
}
