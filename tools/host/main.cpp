// glissade-host: a small stand-in for a host editor, for tests, demos and
// users without an editor.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "HostSession.h"

namespace {

void printUsage() {
    std::fprintf(stderr,
                 "usage: glissade-host PLUGIN.8bf --info\n"
                 "       glissade-host PLUGIN.8bf IN OUT [--mask MASK] [--filter-case N] [--planes N]\n"
                 "                     [--abort-at N] [--log-progress]\n"
                 "                     [--radius N] [--undo N] [--redo N] [--pan left|right|up|down]\n"
                 "                     [--screenshot FILE] [--apply | --cancel]\n"
                 "IN, OUT and MASK are PNG, BMP or TIFF files; the mask is read as gray.\n"
                 "The dialog options act in the plug-in's dialog in the order given, each after\n"
                 "the preview has settled; without --cancel the dialog ends with Apply.\n");
}

// Takes base-10 whole numbers only: "" and "12x" fail because of the empty-text and
// trailing-character checks, as do values outside low..high inclusive.
bool readNumber(const char* text, int low, int high, int& value) {
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    if (!*text || *end || number < low || number > high)
        return false;
    value = static_cast<int>(number);
    return true;
}

// Stores the side's enum value in an int, because DialogAction carries it in value.
bool readSide(const std::string& text, int& side) {
    const char* names[] = {"left", "right", "up", "down"};
    const int sides[] = {DialogAction::left, DialogAction::right, DialogAction::up, DialogAction::down};
    for (int i = 0; i < 4; ++i)
        if (text == names[i]) {
            side = sides[i];
            return true;
        }
    return false;
}

// Options and the three positional arguments may come in any order, and dialog options are
// appended in command-line order. Any unknown option, bad value or extra positional makes the
// parse fail.
bool parseArguments(int argc, char** argv, HostOptions& options) {
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // An option that needs a value but ends the command line does not match its branch; it
        // falls through to the "--" test and fails.
        const bool hasValue = i + 1 < argc;
        if (argument == "--info")
            options.infoOnly = true;
        else if (argument == "--log-progress")
            options.logProgress = true;
        else if (argument == "--mask" && hasValue)
            options.mask = argv[++i];
        else if (argument == "--filter-case" && hasValue) {
            if (!readNumber(argv[++i], 1, 7, options.filterCase))
                return false;
        } else if (argument == "--planes" && hasValue) {
            if (!readNumber(argv[++i], 1, 4, options.planes))
                return false;
        } else if (argument == "--abort-at" && hasValue) {
            if (!readNumber(argv[++i], 1, 1000000, options.abortAt))
                return false;
        } else if (argument == "--radius" && hasValue) {
            // The radius is taken from 0 to 100, and undo and redo counts below from 1 to 1000.
            DialogAction action{DialogAction::radius};
            if (!readNumber(argv[++i], 0, 100, action.value))
                return false;
            options.dialogActions.push_back(action);
        } else if ((argument == "--undo" || argument == "--redo") && hasValue) {
            DialogAction action{argument == "--undo" ? DialogAction::undo : DialogAction::redo};
            if (!readNumber(argv[++i], 1, 1000, action.value))
                return false;
            options.dialogActions.push_back(action);
        } else if (argument == "--pan" && hasValue) {
            DialogAction action{DialogAction::pan};
            if (!readSide(argv[++i], action.value))
                return false;
            options.dialogActions.push_back(action);
        } else if (argument == "--screenshot" && hasValue) {
            DialogAction action{DialogAction::screenshot};
            action.file = argv[++i];
            options.dialogActions.push_back(action);
        } else if (argument == "--apply" || argument == "--cancel") {
            options.dialogActions.push_back({argument == "--apply" ? DialogAction::apply : DialogAction::cancel});
        } else if (argument.rfind("--", 0) == 0)
            return false;
        else if (positional == 0 && ++positional)
            options.plugin = argument;
        else if (positional == 1 && ++positional)
            options.input = argument;
        else if (positional == 2 && ++positional)
            options.output = argument;
        else
            return false;
    }
    // Apply is appended unless the last action already ends the dialog, so even without dialog
    // options the list holds one apply.
    const bool ends = !options.dialogActions.empty() && (options.dialogActions.back().kind == DialogAction::apply ||
                                                         options.dialogActions.back().kind == DialogAction::cancel);
    if (!ends)
        options.dialogActions.push_back({DialogAction::apply});
    // The output is optional; when it is empty the image is filtered but not written.
    return !options.plugin.empty() && (options.infoOnly || !options.input.empty());
}

}  // namespace

int main(int argc, char** argv) {
    HostOptions options;
    // Usage goes to stderr with exit code 2, the same code fail returns for setup errors.
    if (!parseArguments(argc, argv, options)) {
        printUsage();
        return 2;
    }
    const int code = runHostSession(options);
    std::fflush(stdout);
    return code;
}
