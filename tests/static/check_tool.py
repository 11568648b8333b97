#!/usr/bin/python3
"""Static checks of a built glissade.exe: a console program of its tree's
architecture that needs no MinGW runtime DLL beside it."""
import sys

import pefile

from check_plugin import MACHINES, SYSTEM_DLLS, BuiltFile, imported_libraries, run_checks


class ToolFile(BuiltFile):
    def test_machine_type_and_console_program(self):
        self.assertEqual(self.pe.FILE_HEADER.Machine, MACHINES[self.arch])
        self.assertFalse(self.pe.is_dll())
        self.assertEqual(self.pe.OPTIONAL_HEADER.Subsystem, pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_CUI"])

    def test_imports_system_libraries_only(self):
        imported = imported_libraries(self.pe)
        self.assertLessEqual(imported, SYSTEM_DLLS, f"non-system imports: {imported - SYSTEM_DLLS}")


def main():
    return run_checks(ToolFile, {"path": "tool"})


if __name__ == "__main__":
    sys.exit(0 if main() else 1)
