// Preset sets of the maker's other products can travel with the installer: a
// carried resource whose file name contains a row's marker is unpacked into
// registry values instead of being written as a file. No row matches this
// product's own files.
#pragma once

struct PresetBundle {
    const char* marker;
    const char* valuePrefix;  // value names: the prefix and the record number, "01", "02", ...
    int recordCount;
    int recordSize;
    const char* key;  // below HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE
};

constexpr PresetBundle presetBundles[] = {
    {".vps", "Velours Preset ", 12, 64, "Software\\Oakhurst\\Velours"},
    {".pps", "Pointille Preset ", 16, 128, "Software\\Oakhurst\\Pointille"},
    {".ppx", "Pointille Brush ", 12, 128, "Software\\Oakhurst\\Pointille"},
};
