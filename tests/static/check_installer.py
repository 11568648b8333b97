#!/usr/bin/python3
"""Static checks of a built installer: it carries the plug-in of its own tree, byte for byte."""
import argparse
import sys
import unittest

import pefile

from check_plugin import MACHINES, SYSTEM_DLLS, resources

CARRIED_TYPE = 3000
PICTURES = (128, 203, 213, 219, 220, 222)
GROUP_CURSOR = 12
DIALOG = 5


class InstallerFile(unittest.TestCase):
    path = None
    plugin = None
    arch = None

    @classmethod
    def setUpClass(cls):
        cls.pe = pefile.PE(cls.path)
        cls.resources = resources(cls.pe)

    def test_machine_type_and_windowed_program(self):
        self.assertEqual(self.pe.FILE_HEADER.Machine, MACHINES[self.arch])
        self.assertFalse(self.pe.is_dll())
        self.assertEqual(self.pe.OPTIONAL_HEADER.Subsystem, pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_GUI"])

    def test_imports_system_libraries_only(self):
        imported = {entry.dll.decode().lower() for entry in self.pe.DIRECTORY_ENTRY_IMPORT}
        self.assertLessEqual(imported, SYSTEM_DLLS, f"non-system imports: {imported - SYSTEM_DLLS}")

    def test_carries_the_plugin_of_its_tree_byte_for_byte(self):
        carried = {key: data for key, data in self.resources.items() if key[0] == CARRIED_TYPE}
        self.assertEqual(sorted(carried), [(CARRIED_TYPE, "GLISSADE.8BF", 1033)])
        with open(self.plugin, "rb") as plugin:
            expected = plugin.read()
        data = carried[(CARRIED_TYPE, "GLISSADE.8BF", 1033)]
        self.assertEqual(len(data), len(expected))
        self.assertTrue(data == expected, "the carried plug-in differs from the built one")

    def test_dialog_pictures_and_cursor(self):
        self.assertIn((DIALOG, "MAIN", 1033), self.resources)
        for picture in PICTURES:
            self.assertIn((pefile.RESOURCE_TYPE["RT_BITMAP"], picture, 1033), self.resources)
        self.assertIn((GROUP_CURSOR, 120, 1033), self.resources)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--arch", choices=sorted(MACHINES), required=True)
    parser.add_argument("installer")
    parser.add_argument("plugin")
    args, rest = parser.parse_known_args()
    InstallerFile.path, InstallerFile.plugin, InstallerFile.arch = args.installer, args.plugin, args.arch
    return unittest.main(argv=[sys.argv[0]] + rest, verbosity=2, exit=False).result.wasSuccessful()


if __name__ == "__main__":
    sys.exit(0 if main() else 1)
