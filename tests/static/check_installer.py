#!/usr/bin/python3
"""Static checks of a built installer: it carries the plug-in of its own tree, byte for byte."""
import sys

import pefile

from check_plugin import MACHINES, SYSTEM_DLLS, BuiltFile, imported_libraries, run_checks

CARRIED_TYPE = 3000
PICTURES = (128, 203, 213, 219, 220, 222)
GROUP_CURSOR = 12
DIALOG = 5


class InstallerFile(BuiltFile):
    plugin = None

    def test_machine_type_and_windowed_program(self):
        self.assertEqual(self.pe.FILE_HEADER.Machine, MACHINES[self.arch])
        self.assertFalse(self.pe.is_dll())
        self.assertEqual(self.pe.OPTIONAL_HEADER.Subsystem, pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_GUI"])

    def test_imports_system_libraries_only(self):
        imported = imported_libraries(self.pe)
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
    return run_checks(InstallerFile, {"path": "installer", "plugin": "plugin"})

if __name__ == "__main__":
    sys.exit(0 if main() else 1)
