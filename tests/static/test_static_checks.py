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
import check_form_objects  # noqa: E402
import check_form_regions  # noqa: E402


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
    ("a system header first included in a form's region", check_form_regions, "engine/kernels/avx2/Avx2Kernels.cpp",
     "AVX2_FORM_BEGIN\n", "AVX2_FORM_BEGIN\n\n#include <numeric>\n"),
    ("a form's region outside its namespace", check_form_regions, "engine/kernels/sse2/Sse2Kernels.cpp",
     "SSE2_FORM_BEGIN\n", "_Pragma(\"GCC push_options\") _Pragma(\"GCC target(\\\"sse2\\\")\")\n"),
    ("a function of a form's region leaving its namespace", check_form_regions,
     "engine/kernels/avx512/Avx512Kernels.cpp", "// Value c of pixel p",
     "}  // namespace avx512Form\n}  // namespace\ninline int planted(int x) { return x; }\n"
     "namespace {\nnamespace avx512Form {\n// Value c of pixel p"),
]

# A form's object, compiled from a few lines: (what the fault is, source).
FORM_OBJECT_TABLE = "struct Table { int (*twice)(int); };\nextern const Table avx2RowKernels;\n"
PLANTED_IN_FORM_OBJECTS = [
    ("a helper of the form left outside its namespace",
     "int twice(int x) { return 2 * x; }\nconst Table avx2RowKernels = {twice};\n"),
    ("an inline function compiled for the form and used at run time",
     "inline __attribute__((noinline)) int twice(int x) { return 2 * x; }\n"
     "namespace { int call(int x) { return twice(x); } }\nconst Table avx2RowKernels = {call};\n"),
    ("a form's object without its table",
     "namespace { int twice(int x) { return 2 * x; } }\nconst Table avx512RowKernels = {twice};\n"),
]


def passes(check, root):
    with contextlib.redirect_stdout(io.StringIO()) as said:
        result = check.check(root)
    return result, said.getvalue()


def main(source):
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        root = Path(scratch)
        for folder in ("engine", "plugin", "skin", "installer", "tools", "tests", "bench", "gimp"):
            shutil.copytree(source / folder, root / folder)
        shutil.copy(source / ".clang-format", root / ".clang-format")
        for check in (check_architecture, check_dialog_shape, check_callbacks, check_format, check_form_regions):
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
    failures += form_object_failures()
    for failure in failures:
        print(failure)
    return not failures


def form_object_failures():
    """The object check passes a sound form's object and fails each planted one."""
    failures = []
    sound = ("sound", "namespace { int twice(int x) { return 2 * x; } }\nconst Table avx2RowKernels = {twice};\n")
    with tempfile.TemporaryDirectory() as scratch:
        for fault, source in [sound] + PLANTED_IN_FORM_OBJECTS:
            folder = Path(scratch) / "kernels" / "avx2"
            folder.mkdir(parents=True, exist_ok=True)
            (folder / "Avx2Kernels.cpp").write_text(FORM_OBJECT_TABLE + source, encoding="utf-8")
            compiled = subprocess.run(["c++", "-O2", "-c", "Avx2Kernels.cpp", "-o", "Avx2Kernels.cpp.o"], cwd=folder,
                                      capture_output=True, text=True)
            if compiled.returncode != 0:
                failures.append(f"the object for {fault} does not compile:\n{compiled.stderr}")
                continue
            ok, said = passes_objects([str(folder / "Avx2Kernels.cpp.o")])
            if fault == "sound" and not ok:
                failures.append(f"check_form_objects fails on a sound form's object:\n{said}")
            elif fault != "sound" and ok:
                failures.append(f"check_form_objects missed {fault}")
            elif fault != "sound":
                print(f"caught {fault}: {said.splitlines()[0]}")
    return failures


def passes_objects(objects):
    with contextlib.redirect_stdout(io.StringIO()) as said:
        result = check_form_objects.check(objects)
    return result, said.getvalue()


if __name__ == "__main__":
    sys.exit(0 if main(Path(sys.argv[1]).resolve()) else 1)
