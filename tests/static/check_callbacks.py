#!/usr/bin/env python3
"""Every function handed to Windows carries the Windows calling convention.

On 32-bit Windows, callbacks are __stdcall: a function without CALLBACK,
WINAPI or APIENTRY, or a lambda (which converts only to a pointer of the
default convention), leaves the stack unbalanced when Windows calls it. The
i686 compiler refuses most such hand-overs; a cast hides them from it, and a
machine that builds only for x86_64 sees nothing at all. This check reads the
sources of the product, its tools, tests and benchmarks (comments and strings
left out) and fails when a lambda or a function declared without the
convention is passed where Windows expects a callback, cast or not.

    check_callbacks.py SOURCE_ROOT
"""
import re
import sys
from pathlib import Path

from check_dialog_shape import line_of, sources, without_comments_and_strings

FOLDERS = ["plugin", "skin", "installer", "tools", "tests", "bench"]

# Windows functions that take a callback -> the callback's argument position.
CALLBACK_ARGUMENT = {
    "EnumWindows": 0, "EnumChildWindows": 1, "EnumThreadWindows": 1, "EnumDesktopWindows": 1,
    "EnumResourceNamesA": 2, "EnumResourceNamesW": 2, "EnumResourceTypesA": 1, "EnumResourceTypesW": 1,
    "EnumResourceLanguagesA": 3, "EnumResourceLanguagesW": 3,
    "EnumFontFamiliesExA": 2, "EnumFontFamiliesExW": 2, "EnumDisplayMonitors": 2,
    "EnumPropsExA": 1, "EnumPropsExW": 1,
    "CreateThread": 2, "_beginthreadex": 2, "CreateRemoteThread": 3, "QueueUserWorkItem": 0,
    "SetTimer": 3, "SetWindowsHookExA": 1, "SetWindowsHookExW": 1, "SetWinEventHook": 3,
    "DialogBoxParamA": 3, "DialogBoxParamW": 3, "CreateDialogParamA": 3, "CreateDialogParamW": 3,
    "DialogBoxIndirectParamA": 3, "DialogBoxIndirectParamW": 3,
    "CreateDialogIndirectParamA": 3, "CreateDialogIndirectParamW": 3,
    "SetWindowSubclass": 1, "SendMessageCallbackA": 4, "SendMessageCallbackW": 4,
}
# A window procedure handed over by assignment or by SetWindowLongPtr.
WINDOW_PROCEDURE_FIELD = re.compile(r"\.\s*lpfnWndProc\s*=\s*([^;]+);")
WINDOW_PROCEDURE_SETTING = re.compile(r"\bSetWindowLong(?:Ptr)?[AW]?\s*\(")
CALL = re.compile(r"\b(" + "|".join(re.escape(name) for name in CALLBACK_ARGUMENT) + r")\s*\(")
# A function declared or defined with the convention: `BOOL CALLBACK name(`.
WITH_CONVENTION = re.compile(r"\b(?:CALLBACK|WINAPI|APIENTRY|PASCAL|__stdcall)\s+(?:\w+\s*::\s*)*(\w+)\s*\(")
# Windows' own procedures may be handed on as they are.
SYSTEM_PROCEDURES = {"DefWindowProcA", "DefWindowProcW", "DefDlgProcA", "DefDlgProcW", "DefFrameProcA",
                     "DefFrameProcW", "DefMDIChildProcA", "DefMDIChildProcW", "CallNextHookEx"}
NO_CALLBACK = {"nullptr", "NULL", "0"}
CASTS = re.compile(r"\b(?:reinterpret_cast|static_cast|const_cast)\s*<[^>]*>|\(\s*(?:WNDPROC|DLGPROC|TIMERPROC|"
                   r"HOOKPROC|WNDENUMPROC|LPTHREAD_START_ROUTINE|ENUMRESNAMEPROCA?W?|FARPROC|LONG_PTR|"
                   r"void\s*\*)\s*\)")
IDENTIFIER = re.compile(r"[A-Za-z_]\w*")

RULE = ("a function handed to Windows must carry CALLBACK (or WINAPI or APIENTRY): 32-bit Windows calls it "
        "as __stdcall; give it a named function declared `BOOL CALLBACK name(...)`")


def arguments_at(code, open_paren):
    """The argument texts of the call whose '(' is at open_paren."""
    depth, start, found = 0, open_paren + 1, []
    for i in range(open_paren, len(code)):
        c = code[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                found.append(code[start:i])
                return found
        elif c == "," and depth == 1:
            found.append(code[start:i])
            start = i + 1
    return found


def fault_in(argument, with_convention):
    """What is wrong with handing this argument to Windows as a callback, or None."""
    text = argument.strip()
    if text.startswith("["):
        return "a lambda"
    bare = CASTS.sub(" ", text).replace("&", " ").replace("(", " ").replace(")", " ").strip()
    names = [name for name in IDENTIFIER.findall(bare)]
    if not names or (len(names) == 1 and names[0] in NO_CALLBACK):
        return None
    function = names[-1]
    if function in NO_CALLBACK or function in SYSTEM_PROCEDURES or function in with_convention:
        return None
    return f"'{function}', declared without the convention"


def check(root):
    files = {path: without_comments_and_strings(path.read_text(encoding="utf-8", errors="replace"))
             for path in sources(root, FOLDERS)}
    with_convention = {name for code in files.values() for name in WITH_CONVENTION.findall(code)}
    problems = []
    for path, code in files.items():
        relative = path.relative_to(root).as_posix()
        handed = []
        for match in CALL.finditer(code):
            arguments = arguments_at(code, match.end() - 1)
            position = CALLBACK_ARGUMENT[match.group(1)]
            if position < len(arguments):
                handed.append((match.start(), match.group(1), arguments[position]))
        for match in WINDOW_PROCEDURE_SETTING.finditer(code):
            arguments = arguments_at(code, match.end() - 1)
            if len(arguments) == 3 and re.search(r"\bGWLP?_WNDPROC\b|\bDWLP_DLGPROC\b", arguments[1]):
                handed.append((match.start(), "a window procedure", arguments[2]))
        for match in WINDOW_PROCEDURE_FIELD.finditer(code):
            handed.append((match.start(), "lpfnWndProc", match.group(1)))
        for start, where, argument in handed:
            fault = fault_in(argument, with_convention)
            if fault:
                problems.append(f"{relative}:{line_of(code, start)}: {fault} handed to {where}; {RULE}")
    for problem in problems:
        print(problem)
    return not problems


if __name__ == "__main__":
    sys.exit(0 if check(Path(sys.argv[1]).resolve()) else 1)
