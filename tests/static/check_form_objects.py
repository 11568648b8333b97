#!/usr/bin/env python3
"""Each form's object exports its table of kernels and nothing else, and
defines no weak symbol. Its code is compiled for the form's processor
features: a function of it that other objects could link to, or a weak copy
of an inline function or template that the linker may pick for every caller,
would run those instructions on processors without them.

A Windows object keeps such a copy in a section of its own, as a global
symbol: there it shows as exported.

A form's object is the one of engine/kernels/<form>/<Form>Kernels.cpp; its
table is <form>RowKernels. Other objects given are left alone, so the check
takes every object of the engine's library. It reads optimised, uninstrumented
objects, as the deliverables have them: unoptimised code keeps even the
standard library's smallest inline functions out of line, and sanitizers add
symbols of their own.

    check_form_objects.py [--nm NM] OBJECT...
"""
import re
import subprocess
import sys
from pathlib import Path

FORM_OBJECT = re.compile(r"(?:^|/)kernels/(\w+)/(\w+)Kernels\.cpp\.o(?:bj)?$")
WEAK = set("VvWwu")


def table_of(path):
    """The table a form's object may export, or None for another object."""
    match = FORM_OBJECT.search(Path(path).as_posix())
    if not match or match.group(1).lower() != match.group(2).lower():
        return None
    form = match.group(2)
    return form[0].lower() + form[1:] + "RowKernels"


def faults_of(path, table, nm):
    run = subprocess.run([nm, "--defined-only", "--demangle", str(path)], capture_output=True, text=True)
    if run.returncode != 0:
        return [f"{path}: {nm} cannot read it: {run.stderr.strip()}"]
    faults = []
    exported = False
    for line in run.stdout.splitlines():
        parts = line.split(maxsplit=2)
        if len(parts) < 3:
            continue
        kind, name = parts[1], parts[2]
        if kind in WEAK:
            faults.append(f"{path}: defines the weak symbol {name} ({kind})")
        elif kind.isupper() and name == table:
            exported = True
        elif kind.isupper():
            faults.append(f"{path}: exports {name} ({kind}); a form's object exports only {table}")
    if not exported:
        faults.append(f"{path}: does not export its table {table}")
    return faults


def check(objects, nm="nm"):
    forms = [(path, table_of(path)) for path in objects]
    forms = [(path, table) for path, table in forms if table]
    faults = [] if forms else ["no form's object among those given"]
    for path, table in forms:
        faults += faults_of(path, table, nm)
    for fault in faults:
        print(fault)
    return not faults


if __name__ == "__main__":
    arguments = sys.argv[1:]
    nm = "nm"
    if arguments[:1] == ["--nm"]:
        nm, arguments = arguments[1], arguments[2:]
    sys.exit(0 if check(arguments, nm) else 1)
