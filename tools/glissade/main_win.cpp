// glissade.exe: the command-line smoother on Windows, reading and writing
// through the Windows Imaging Component. Arguments arrive as UTF-16 and are
// handed on as UTF-8. The MinGW-w64 runtime passes wildcards on as typed
// (it is built without globbing), as cmd.exe does: the tool expands them.
#include <windows.h>

#include "CommandLine.h"
#include "Console.h"
#include "WideText_win.h"
#include "Wildcards_win.h"

int wmain(int argc, wchar_t** argv) {
    Arguments arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(utf8Of(argv[i]));
    // the codecs are called from the reading and writing threads too
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {
        printText(TextStream::errors, "glissade: the Windows Imaging Component cannot be started\n");
        return exitFailure;
    }
    Options options;
    const int code = readCommandLine(expandWildcards(arguments), options) ? runCommandLine(options) : exitUsage;
    CoUninitialize();
    return code;
}
