#!/usr/bin/python3
"""Static checks of a built glissade.exe: a console program of its tree's
architecture that needs no MinGW runtime DLL beside it."""
import argparse
import sys
import unittest

import pefile

from check_plugin import MACHINES, SYSTEM_DLLS


class ToolFile(unittest.TestCase):
    path = None
    arch = None

    @classmethod
    def setUpClass(cls):
        cls.pe = pefile.PE(cls.path)

    def test_machine_type_and_console_program(self):
        self.assertEqual(self.pe.FILE_HEADER.Machine, MACHINES[self.arch])
        self.assertFalse(self.pe.is_dll())
        self.assertEqual(self.pe.OPTIONAL_HEADER.Subsystem, pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_CUI"])

    def test_imports_system_libraries_only(self):
        imported = {entry.dll.decode().lower() for entry in self.pe.DIRECTORY_ENTRY_IMPORT}
        self.assertLessEqual(imported, SYSTEM_DLLS, f"non-system imports: {imported - SYSTEM_DLLS}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--arch", choices=sorted(MACHINES), required=True)
    parser.add_argument("tool")
    args, rest = parser.parse_known_args()
    ToolFile.path, ToolFile.arch = args.tool, args.arch
    return unittest.main(argv=[sys.argv[0]] + rest, verbosity=2, exit=False).result.wasSuccessful()


if __name__ == "__main__":
    sys.exit(0 if main() else 1)
