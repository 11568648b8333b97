#!/usr/bin/env python3
"""The static checks catch what they are for: a copy of the sources passes
each, and each fault planted in it makes its check fail, naming the file.

    test_static_checks.py SOURCE_ROOT
"""
import contextlib
import io
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import check_architecture  # noqa: E402
import check_callbacks  # noqa: E402
import check_dialog_shape  # noqa: E402


class check_format:
    """The format check, a script, as the others are called."""
    __name__ = "check_format"

    @staticmethod
    def check(root):
        script = Path(__file__).resolve().parent / "check_format.sh"
        run = subprocess.run(["sh", str(script), str(root)], capture_output=True, text=True)
        print(run.stdout + run.stderr, end="")
        return run.returncode == 0


# (what the fault is, the check that must catch it, file, text replaced, its replacement)
PLANTED = [
    ("a dialog class named in the host layer", check_architecture, "plugin/host/PlugInContext.h",
     "class DialogLink;", "class DialogLink;\nclass PreviewArea;"),
    ("the host layer including the dialog", check_architecture, "plugin/host/RunFilter.cpp",
     '#include "plugin/host/DialogLink.h"', '#include "plugin/host/DialogLink.h"\n#include "plugin/dialog/MainDialog.h"'),
    ("an engine header past its face", check_architecture, "plugin/dialog/PreviewRun.cpp",
     '#include "engine/Smoothing.h"', '#include "engine/Smoothing.h"\n#include "engine/pixels/PixelStore.h"'),
    ("a module-wide variable in a tool", check_architecture, "tools/host/HostSession.cpp",
     "namespace {", "int plantedCounter = 0;\n\nnamespace {"),
    ("a dynamic_cast", check_dialog_shape, "plugin/dialog/DialogLinks.cpp",
     "bool FrameDialogLink::readControl(int index, int32_t& value) {",
     "bool FrameDialogLink::readControl(int index, int32_t& value) {\n"
     "    if (dynamic_cast<FrameDialogLink*>(this) == nullptr)\n        return false;"),
    ("a raw number in a control line", check_dialog_shape, "plugin/dialog/MainDialogControls.cpp",
     "new LinkLabel(frame, args);",
     "new LinkLabel(frame, LinkLabel::CreateArgs{POINT{697, 8}, row.label, row.command, row.statusText});"),
    ("a raw number in a control's creation arguments", check_dialog_shape, "plugin/dialog/MainDialogControls.cpp",
     "    args.normalId = row.picture;", "    args.normalId = 215;"),
    ("a raw number in a field of the creation arguments", check_dialog_shape, "installer/InstallerDialog.cpp",
     "    box.rect = componentPlace;", "    box.rect.left = 290;"),
    ("a second lParam decoder", check_dialog_shape, "skin/BitmapButton.cpp",
     "namespace {", "namespace {\n\nint planted(LPARAM lParam) { return static_cast<int>(lParam & 0xFFFF); }"),
    ("a second window binding", check_dialog_shape, "installer/InstallerDialog.cpp",
     "    installed = 0;", "    installed = 0;\n    SetWindowLongPtrA(window, DWLP_USER, 0);"),
    ("a lambda handed to Windows", check_callbacks, "installer/CarriedFiles.cpp",
     "MAKEINTRESOURCEA(carriedResourceType), extractEach,",
     "MAKEINTRESOURCEA(carriedResourceType), [](HMODULE, LPCSTR, LPSTR, LONG_PTR) -> BOOL { return TRUE; },"),
    ("a procedure without the convention, cast", check_callbacks, "skin/SkinDialog.cpp",
     "templateName, owner, dialogProc,", "templateName, owner, reinterpret_cast<DLGPROC>(plainProcedure),"),
    ("a badly indented line", check_format, "skin/SkinDialog.cpp",
     "    return DialogBoxParamA(", "  return   DialogBoxParamA("),
]


def passes(check, root):
    with contextlib.redirect_stdout(io.StringIO()) as said:
        result = check.check(root)
    return result, said.getvalue()


def main(source):
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        root = Path(scratch)
        for folder in ("engine", "plugin", "skin", "installer", "tools", "tests", "bench"):
            shutil.copytree(source / folder, root / folder)
        shutil.copy(source / ".clang-format", root / ".clang-format")
        for check in (check_architecture, check_dialog_shape, check_callbacks, check_format):
            ok, said = passes(check, root)
            if not ok:
                failures.append(f"{check.__name__} fails on the unchanged sources:\n{said}")
        for fault, check, relative, old, new in PLANTED:
            path = root / relative
            original = path.read_text(encoding="utf-8")
            if old not in original:
                failures.append(f"{fault}: '{old}' is no longer in {relative}; plant the fault elsewhere")
                continue
            path.write_text(original.replace(old, new, 1), encoding="utf-8")
            ok, said = passes(check, root)
            path.write_text(original, encoding="utf-8")
            if ok or relative not in said:
                failures.append(f"{check.__name__} missed {fault} in {relative}")
            else:
                print(f"caught {fault}: {said.splitlines()[0]}")
    for failure in failures:
        print(failure)
    return not failures


if __name__ == "__main__":
    sys.exit(0 if main(Path(sys.argv[1]).resolve()) else 1)
