#!/usr/bin/env python3
"""Keeps the dialog side in the shape it was given: reads the product's
sources (comments and strings left out) and fails when

- a dynamic_cast appears: the core asks the dialog through its link, and a
  dialog keeps typed pointers to its own controls,
- a mouse position is decoded from an lParam anywhere but in pointFrom,
- a window is bound to its object (DWLP_USER, GWLP_USERDATA, window
  properties) anywhere but in the one dialog skeleton,
- a control is made with a number written into its line or into a field of
  its creation arguments: positions, pictures, label offsets and commands come
  from a layout table or a named constant.

    check_dialog_shape.py SOURCE_ROOT
"""
import re
import sys
from pathlib import Path

PRODUCT = ["plugin", "skin", "installer"]

# The one place that decodes a mouse message's lParam, and the one skeleton
# that binds a dialog window to its object.
POINT_DECODER = "skin/MouseInput.h"
WINDOW_BINDING = "skin/SkinDialog.cpp"

CONTROL_CLASSES = ["BitmapButton", "ImageCheckBox", "LinkLabel", "ParameterSlider", "Navigator", "PreviewArea",
                   "BusyIndicator"]

DYNAMIC_CAST = re.compile(r"\bdynamic_cast\s*<")
# lParam & ..., lParam >> ..., LOWORD(lParam), GET_X_LPARAM(...): a hand-made decoder
LPARAM_DECODER = re.compile(
    r"\b\w*[lL][pP]aram\w*\s*\)?\s*(?:&|>>)|\b(?:LOWORD|HIWORD|GET_[XY]_LPARAM)\s*\(\s*[\w.>-]*[lL][pP]aram")
WINDOW_BINDING_CALL = re.compile(r"\b(?:DWLP_USER|GWLP_USERDATA|SetPropA?W?|GetPropA?W?)\b")
CONTROL_LINE = re.compile(r"\bnew\s*(?:\(\s*std::nothrow\s*\)\s*)?(" + "|".join(CONTROL_CLASSES) + r")\s*\(")
# Button::CreateArgs args; the variable's fields are the control's line
ARGS_DECLARATION = re.compile(r"\b(" + "|".join(CONTROL_CLASSES) + r")\s*::\s*CreateArgs\s+(\w+)")
NUMBER = re.compile(r"(?<![\w.])(?:0[xX][0-9a-fA-F]+|\d+)\b")


def without_comments_and_strings(text):
    """The code alone: comments become spaces and string and character
    literals empty quotes, with every line break kept so line numbers hold."""
    pattern = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.DOTALL)

    def blank(match):
        token = match.group(0)
        if token.startswith('"'):
            return '""'
        if token.startswith("'"):
            return "''"
        return re.sub(r"[^\n]", " ", token)

    return pattern.sub(blank, text)


def sources(root, folders=PRODUCT):
    """The C++ sources below the given folders of root."""
    for folder in folders:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in (".h", ".cpp"):
                yield path


def statement_at(code, start):
    """The text from start to the end of its statement (the ';' outside parentheses)."""
    depth = 0
    for i in range(start, len(code)):
        if code[i] in "([{":
            depth += 1
        elif code[i] in ")]}":
            depth -= 1
        elif code[i] == ";" and depth <= 0:
            return code[start:i]
    return code[start:]


def line_of(code, index):
    return code.count("\n", 0, index) + 1


def args_assignments(code, name):
    """Where a field of the variable name is assigned: args.rect = ..., args.rect.left += ..."""
    return re.finditer(r"\b" + re.escape(name) + r"\s*\.\s*[\w.\s]*?[-+*/|&]?=(?!=)", code)


def raw_numbers(statement):
    return [n for n in NUMBER.findall(statement) if n != "0"]


def check(root):
    problems = []
    for path in sources(root):
        relative = path.relative_to(root).as_posix()
        code = without_comments_and_strings(path.read_text(encoding="utf-8", errors="replace"))
        for match in DYNAMIC_CAST.finditer(code):
            problems.append(f"{relative}:{line_of(code, match.start())}: dynamic_cast; ask through an interface "
                            "or keep a typed pointer")
        if relative != POINT_DECODER:
            for match in LPARAM_DECODER.finditer(code):
                problems.append(f"{relative}:{line_of(code, match.start())}: decodes an lParam by hand; "
                                "use pointFrom")
        if relative != WINDOW_BINDING:
            for match in WINDOW_BINDING_CALL.finditer(code):
                problems.append(f"{relative}:{line_of(code, match.start())}: binds a window to its object; "
                                "derive the dialog from SkinDialog")
        made = [(match.group(1), match.start()) for match in CONTROL_LINE.finditer(code)]
        for declaration in ARGS_DECLARATION.finditer(code):
            made.append((declaration.group(1), declaration.start()))
            made += [(declaration.group(1), m.start()) for m in args_assignments(code, declaration.group(2))]
        for control, start in sorted(set(made), key=lambda entry: entry[1]):
            numbers = raw_numbers(statement_at(code, start))
            if numbers:
                problems.append(f"{relative}:{line_of(code, start)}: {control} made with "
                                f"{', '.join(numbers)}; name it in the layout table or a constant")
    for problem in problems:
        print(problem)
    return not problems


if __name__ == "__main__":
    sys.exit(0 if check(Path(sys.argv[1]).resolve()) else 1)
