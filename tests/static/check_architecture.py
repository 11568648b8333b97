#!/usr/bin/env python3
"""Keeps the shape of the product's folders and its tools: reads every
#include line, every type a folder defines and names, and every extern
declaration of their sources, and fails when

- the engine includes anything outside itself, or product code outside it
  includes any engine header but its face,
- the toolkit includes anything of the plug-in or the installer, or the
  installer anything of the plug-in,
- the host layer includes or names anything of the dialog, the presets, the
  toolkit or the installer, or the presets anything of the dialog: a folder
  may not even name, in a forward declaration or elsewhere, a type that a
  folder it must not use defines,
- folders depend on each other, directly or through others, in a circle that
  is not on the list of circles still being taken apart (and a listed circle
  that is gone must leave the list),
- a header declares, or a source file defines at file scope or as a static
  inside a function, a mutable module-wide variable that is not on the list
  (and a listed one that is gone must leave the list).

    check_architecture.py SOURCE_ROOT
"""
import re
import sys
from pathlib import Path

FOLDERS = ["engine", "plugin/settings", "plugin/host", "plugin/params", "plugin/dialog", "skin", "installer",
           "tools", "gimp"]

# The engine's face: the one engine header that product code outside the
# engine includes. Tests and the benchmark may include its insides, to pin a form.
ENGINE_FACE = {"engine/Smoothing.h"}

# Folder -> folders it must never include nor name a type of. The tools use
# the product; nothing in the product uses them.
FORBIDDEN = {
    "engine": [f for f in FOLDERS if f != "engine"],
    "plugin/settings": [f for f in FOLDERS if f != "plugin/settings"],
    "plugin/host": ["plugin/params", "plugin/dialog", "skin", "installer", "tools"],
    "plugin/params": ["plugin/dialog", "installer", "tools"],
    "plugin/dialog": ["installer", "tools"],
    "skin": ["engine", "plugin/settings", "plugin/host", "plugin/params", "plugin/dialog", "installer", "tools"],
    "installer": ["engine", "plugin/settings", "plugin/host", "plugin/params", "plugin/dialog", "tools"],
    "gimp": ["plugin/settings", "plugin/host", "plugin/params", "plugin/dialog", "skin", "installer", "tools"],
}

# Circles between folders that are still to be taken apart. The list only shrinks.
KNOWN_CIRCLES = set()

# Mutable module-wide variables. The list only shrinks; what must outlive a
# call (the module handle, the bitmap cache) stays, and so does what a procedure without a context argument
# needs: the host interface's abort and progress procedures take none, so the
# test host's counters and the command-line tool's progress line live beside
# them.
KNOWN_MODULE_VARIABLES = {
    "bitmapCache", "plugInModule", "skinModule", "startRequest",
    # tools/host/HostSession.cpp, tools/glissade/ProgressBar.cpp
    "callbacks", "state",
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
# A class, struct or enum a file defines (not one it only declares).
TYPE_DEFINITION = re.compile(r"^\s*(?:class|struct|enum(?:\s+class)?)\s+(\w+)\s*(?:final\s*)?(?::[^;{]*)?\{",
                             re.MULTILINE)
IDENTIFIER = re.compile(r"\b[A-Za-z_]\w*\b")
# "extern Type name;" or "extern Type (*name)(...);", but neither functions,
# constants nor extern "C" blocks.
EXTERN = re.compile(r"^\s*extern\s+(?!\"C\")(?!const\b)(?!constexpr\b)([^;{]*);", re.MULTILINE)
# A definition at file scope (the sources do not indent namespace bodies):
# "Type name;", "Type name[N] = ...;", "static Type name = ...;", but no
# constant, alias, type, function or statement.
FILE_SCOPE = re.compile(
    r"^(?!(?:const|constexpr|using|typedef|struct|class|enum|union|namespace|template|extern|return|"
    r"static_assert|inline|friend|public|private|protected|case|default|goto)\b)(?:static\s+)?"
    r"(?!const\b|constexpr\b)[A-Za-z_][\w:<>,]*(?:\s*[*&])*\s+[*&]*(\w+)\s*(?:\[[^\]]*\])*\s*(?:=[^;]*|\{[^;]*\})?;",
    re.MULTILINE)
# A static variable inside a function that is not a constant.
FUNCTION_STATIC = re.compile(r"^\s+static\s+(?!const\b|constexpr\b|inline\b)[^;(=]*?(\w+)\s*(?:\[[^\]]*\])*\s*(?:=|;|\{)",
                             re.MULTILINE)


def folder_of(path, root):
    relative = path.relative_to(root).as_posix()
    for folder in FOLDERS:
        if relative.startswith(folder + "/"):
            return folder
    return None


def included_folder(target, including_folder):
    for folder in FOLDERS:
        if target.startswith(folder + "/"):
            return folder
    # a bare name is a file of the including folder
    return including_folder if "/" not in target else None


def declared_variable(declaration):
    """The variable an extern declaration names, or None for a function."""
    pointer = re.search(r"\(\s*[A-Z_]*\s*\*\s*(\w+)\s*\)\s*\(", declaration)
    if pointer:
        return pointer.group(1)
    if "(" in declaration:
        return None
    name = re.search(r"(\w+)\s*(\[[^\]]*\])*\s*$", declaration)
    return name.group(1) if name else None


def sources(root):
    for folder in FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in (".h", ".cpp"):
                yield path
    # the entry point, above the folders
    yield from sorted((root / "plugin").glob("*.cpp"))


def code_only(text):
    """The text without comments, strings and preprocessor lines: what names types."""
    text = re.sub(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', " ", text, flags=re.DOTALL)
    return re.sub(r"^\s*#[^\n]*", " ", text, flags=re.MULTILINE)


def types_by_folder(root):
    """Type name -> the folders that define it."""
    defined = {}
    for path in sources(root):
        folder = folder_of(path, root)
        for name in TYPE_DEFINITION.findall(code_only(path.read_text(encoding="utf-8", errors="replace"))):
            defined.setdefault(name, set()).add(folder)
    return defined


def defined_variables(text):
    """Mutable variables a source file defines at file scope or as function statics."""
    names = []
    for match in FILE_SCOPE.finditer(text):
        # a declaration whose name is followed by a parameter list is a function
        if "(" not in match.group(0).split("=")[0]:
            names.append(match.group(1))
    names += FUNCTION_STATIC.findall(text)
    return names


def check(root):
    problems = []
    edges = {}
    variables = set()
    defined = types_by_folder(root)
    for path in sources(root):
        folder = folder_of(path, root)
        text = path.read_text(encoding="utf-8", errors="replace")
        forbidden = FORBIDDEN.get(folder, [])
        for name in sorted(set(IDENTIFIER.findall(code_only(text)))):
            owners = defined.get(name, set())
            # a type of a folder it must not use, and of none it may use
            if owners and owners <= set(forbidden):
                problems.append(f"{path.relative_to(root)} names {name}, a type of {', '.join(sorted(owners))}: "
                                f"{folder} must not use it")
        for target in INCLUDE.findall(text):
            other = included_folder(target, folder)
            if other is None or other == folder:
                continue
            if other in FORBIDDEN.get(folder, []):
                problems.append(f"{path.relative_to(root)} includes {target}: {folder} must not use {other}")
            elif other == "engine" and target not in ENGINE_FACE and "tests" not in path.relative_to(root).parts:
                problems.append(f"{path.relative_to(root)} includes {target}: outside the engine, include only "
                                f"its face ({', '.join(sorted(ENGINE_FACE))})")
            edges.setdefault(folder, {}).setdefault(other, path.relative_to(root).as_posix())
        found = []
        if path.suffix == ".h":
            found = [name for name in map(declared_variable, EXTERN.findall(text)) if name]
        elif path.suffix == ".cpp":
            found = defined_variables(text)
        for name in found:
            variables.add(name)
            if name not in KNOWN_MODULE_VARIABLES:
                problems.append(f"{path.relative_to(root)}: new module-wide variable '{name}'; "
                                "pass it to those who need it instead")

    # folders that reach each other, directly or through others
    reach = {a: set(targets) for a, targets in edges.items()}
    changed = True
    while changed:
        changed = False
        for a in reach:
            for b in list(reach[a]):
                new = reach.get(b, set()) - reach[a]
                if new:
                    reach[a] |= new
                    changed = True
    circles = {frozenset({a, b}) for a in reach for b in reach[a] if a != b and a in reach.get(b, set())}
    for circle in sorted(circles - KNOWN_CIRCLES, key=sorted):
        a, b = sorted(circle)
        through = [edges[a].get(b), edges[b].get(a)]
        problems.append(f"{a} and {b} depend on each other" +
                        (f" ({through[0]}, {through[1]})" if all(through) else " through other folders"))
    for circle in sorted(KNOWN_CIRCLES - circles, key=sorted):
        problems.append("the circle " + " <-> ".join(sorted(circle)) + " is gone: take it off the list")
    for name in sorted(KNOWN_MODULE_VARIABLES - variables):
        problems.append(f"module-wide variable '{name}' is gone: take it off the list")

    for problem in problems:
        print(problem)
    print(f"{len(variables)} module-wide variables, {len(circles)} folder circles still to take apart")
    return not problems


if __name__ == "__main__":
    sys.exit(0 if check(Path(sys.argv[1]).resolve()) else 1)
