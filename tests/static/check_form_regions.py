#!/usr/bin/env python3
"""Each form of the row kernels (engine/kernels/<form>/<Form>Kernels.cpp) is
compiled for its processor's features in a region of its file, and nothing
compiled there may stand in for code that other processors run. An inline
function or template compiled in the region with external linkage is a weak
symbol that the linker may pick for every caller in the program: on a
processor without the form's instructions, the first call crashes.

So every region is the form's own namespace inside the file's unnamed
namespace (engine/kernels/FormRegion.h makes it so), and every header first
included in it becomes the form's own copy. This check preprocesses each
form's file as the native build does and fails when

  - the file has no region;
  - a region is not wholly inside `namespace { namespace <name> {`: some of
    its code would keep external linkage;
  - a system header is first included inside a region: it would be the
    form's copy of the standard library, or fail to build. The file includes
    it before its region.

Headers of the engine first included in a region need nothing more: they are
the form's own by construction.

    check_form_regions.py SOURCE_ROOT [COMPILER]
"""
import re
import subprocess
import sys
from pathlib import Path

FORM_SOURCES = "engine/kernels/*/*Kernels.cpp"
LINE_MARKER = re.compile(r'^# (\d+) "(.*)"((?: \d)*)$')
REGION_OPENING = re.compile(r"^namespace\s*\{\s*namespace\s+\w+\s*\{")
LITERAL = re.compile(r'"(?:\\.|[^"\\])*"|\'(?:\\.|[^\'\\])*\'')


def preprocessed(root, source, compiler):
    run = subprocess.run([compiler, "-std=c++17", "-E", "-I", str(root), source],
                         capture_output=True, text=True, cwd=root)
    if run.returncode != 0:
        raise RuntimeError(f"{compiler} cannot preprocess {source}:\n{run.stderr}")
    return run.stdout


class Region:
    def __init__(self, line):
        self.line = line
        self.code = []
        # the system headers whose code the region holds, as the engine's files include them
        self.system_headers = []


def regions_of(text, main):
    """The regions of the main file: from a push_options it gives to its pop_options,
    with the namespaces opened on the line just before it (the pragmas end the
    region's opening, which GCC 14 needs)."""
    files = [(main, False)]  # each with whether it is a system header
    regions = []
    region = None
    before = ""
    for line in text.splitlines():
        marker = LINE_MARKER.match(line)
        if marker:
            name, flags = marker.group(2), marker.group(3).split()
            if "1" in flags:
                files.append((name, "3" in flags))
            elif "2" in flags:
                files.pop()
            continue
        in_main = files[-1][0] == main
        if line.startswith("#pragma GCC push_options") and in_main:
            region = Region(len(regions) + 1)
            if REGION_OPENING.fullmatch(before.strip()):
                region.code.append(before)
        elif line.startswith("#pragma GCC pop_options") and in_main and region is not None:
            regions.append(region)
            region = None
        elif region is None and in_main and line.strip() and not line.startswith("#"):
            before = line
        elif region is not None and not line.startswith("#"):
            region.code.append(line)
            outermost = next((name for name, system in files if system), None)
            if line.strip() and outermost and outermost not in region.system_headers:
                region.system_headers.append(outermost)
    return regions


def wholly_in_namespace(code):
    """Whether the code opens two namespaces at once and closes them only at its end."""
    code = LITERAL.sub('""', " ".join(code)).strip()
    opening = REGION_OPENING.match(code)
    if not opening:
        return False
    depth = 2
    rest = code[opening.end():]
    for at, character in enumerate(rest):
        if character == "{":
            depth += 1
        elif character == "}":
            depth -= 1
            if depth < 2 and rest[at + 1:].strip("} \t\n") != "":
                return False
    return depth == 0


def check(root, compiler="c++"):
    root = Path(root)
    faults = []
    sources = sorted(root.glob(FORM_SOURCES))
    if not sources:
        faults.append(f"no form's file matches {FORM_SOURCES}")
    for source in sources:
        relative = source.relative_to(root).as_posix()
        regions = regions_of(preprocessed(root, relative, compiler), relative)
        if not regions:
            faults.append(f"{relative}: no region compiled for the form's features")
        for region in regions:
            if not wholly_in_namespace(region.code):
                faults.append(f"{relative}: region {region.line} is not wholly inside the form's namespace "
                              "(open it with the form's BEGIN macro, close it with its END)")
            for name in region.system_headers:
                faults.append(f"{relative}: {name} is first included inside region {region.line}: "
                              "include it before the region")
    for fault in faults:
        print(fault)
    return not faults


if __name__ == "__main__":
    sys.exit(0 if check(Path(sys.argv[1]).resolve(), *sys.argv[2:3]) else 1)
