#!/usr/bin/python3
"""Static checks of a built Glissade.8bf: what a host sees before it runs any code."""
import argparse
import struct
import sys
import unittest

import pefile

# Windows' own libraries; anything else would have to ship beside the plug-in.
SYSTEM_DLLS = {
    "kernel32.dll", "user32.dll", "gdi32.dll", "advapi32.dll", "shell32.dll", "comdlg32.dll",
    "ole32.dll", "oleaut32.dll", "msvcrt.dll", "comctl32.dll", "shlwapi.dll", "version.dll",
}

MACHINES = {"win32": 0x14C, "win64": 0x8664}
ENTRY_KEYS = {"win32": "wx86", "win64": "8664"}


def four_char(code):
    """A four-character code as hosts store it: a little-endian integer."""
    return code.encode("ascii")[::-1]


def padded(data, size):
    assert len(data) <= size
    return data + b"\0" * (size - len(data))


def expected_pipl(arch):
    """The property list written out from the product's table, independently of the resource script."""
    properties = [
        ("kind", four_char("8BFM")),
        ("name", padded(b"\x08Glissade", 12)),
        ("catg", padded(b"\x08Oakhurst", 12)),
        ("vers", struct.pack("<I", 0x00040000)),
        (ENTRY_KEYS[arch], padded(b"ENTRYPOINT\0", 12)),
        ("mode", bytes([0x10, 0, 0, 0])),
        ("enbl", padded(b"in (PSHOP_ImageMode,RGBMode)\0", 32)),
        ("fici", b"".join(bytes([1, 1, flags, 0]) for flags in (7, 15, 15, 7, 15, 7, 15))),
    ]
    out = struct.pack("<hII", 1, 0, len(properties))
    for key, data in properties:
        out += four_char("8BIM") + four_char(key) + struct.pack("<II", 0, len(data)) + data
    return out


def resources(pe):
    """(type, name, language) -> bytes for every resource of the file."""
    found = {}
    if not hasattr(pe, "DIRECTORY_ENTRY_RESOURCE"):
        return found
    for type_entry in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        type_key = str(type_entry.name) if type_entry.name is not None else type_entry.id
        for name_entry in type_entry.directory.entries:
            name_key = str(name_entry.name) if name_entry.name is not None else name_entry.id
            for language in name_entry.directory.entries:
                rva, size = language.data.struct.OffsetToData, language.data.struct.Size
                found[(type_key, name_key, language.id)] = pe.get_data(rva, size)
    return found


class BuiltFile(unittest.TestCase):
    """The checks of one built file: `path`, of the tree's architecture `arch`,
    read as a PE file with its resources."""
    path = None
    arch = None

    @classmethod
    def setUpClass(cls):
        cls.pe = pefile.PE(cls.path)
        cls.resources = resources(cls.pe)


class PluginFile(BuiltFile):

    def test_machine_type(self):
        self.assertEqual(self.pe.FILE_HEADER.Machine, MACHINES[self.arch])
        self.assertTrue(self.pe.is_dll())

    def test_exports_only_the_entry_point_at_ordinal_one(self):
        exports = [(symbol.name, symbol.ordinal) for symbol in self.pe.DIRECTORY_ENTRY_EXPORT.symbols]
        self.assertEqual(exports, [(b"ENTRYPOINT", 1)])

    def test_imports_system_libraries_only(self):
        imported = imported_libraries(self.pe)
        self.assertTrue(imported, "no imports at all")
        self.assertLessEqual(imported, SYSTEM_DLLS, f"non-system imports: {imported - SYSTEM_DLLS}")

    def test_pipl_matches_the_product_table(self):
        pipl = self.resources.get(("PIPL", 16000, 1033))
        self.assertIsNotNone(pipl, f"no PIPL 16000 in language 1033; resources: {sorted(map(str, self.resources))}")
        self.assertEqual(len(pipl), 246)
        self.assertEqual(pipl, expected_pipl(self.arch))

    def test_factory_preset_default(self):
        block = self.resources.get((2000, "DEFAULT", 1033))
        self.assertIsNotNone(block, "no DEFAULT preset of type 2000")
        self.assertEqual(block, bytes.fromhex("39b54c05140114a01008") + bytes(54))

    def test_carries_the_compiled_help_file(self):
        help_file = self.resources.get((3000, "GLISSADE.CHM", 1033))
        self.assertIsNotNone(help_file, "no GLISSADE.CHM of type 3000")
        # compiled HTML help starts with its own signature
        self.assertEqual(help_file[:4], b"ITSF")
        self.assertGreater(len(help_file), 10000)


def run_checks(case, files):
    """Runs the tests of `case` on the files the command line names after --arch:
    `files` maps each of the case's attributes to its argument's name."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--arch", choices=sorted(MACHINES), required=True)
    for name in files.values():
        parser.add_argument(name)
    args, rest = parser.parse_known_args()
    case.arch = args.arch
    for attribute, name in files.items():
        setattr(case, attribute, getattr(args, name))
    return unittest.main(argv=[sys.argv[0]] + rest, verbosity=2, exit=False).result.wasSuccessful()


def imported_libraries(pe):
    """The DLLs a PE file imports, in lower case."""
    return {entry.dll.decode().lower() for entry in pe.DIRECTORY_ENTRY_IMPORT}


def main():
    return run_checks(PluginFile, {"path": "plugin"})


if __name__ == "__main__":
    sys.exit(0 if main() else 1)
