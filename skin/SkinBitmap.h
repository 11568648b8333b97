// Bitmaps from the module's resources, shared through a module-wide cache so
// that the controls of a dialog that show the same picture use one copy.
#pragma once

#include <windows.h>

#include <cstdint>

struct SkinBitmap {
    int width = 0;
    int height = 0;
    HDC memoryDC = nullptr;  // every read of the pixels goes through this DC
    HBITMAP bitmap = nullptr;
    // Set when the cache was full at load time: the object then holds the only
    // reference to its DC and bitmap, and its release deletes them.
    bool privateCopy = false;
};

// One entry per distinct bitmap in use; count 0 means the entry is free.
struct BitmapCacheEntry {
    uint32_t id;
    int count;
    int width;
    int height;
    HDC memoryDC;
    HBITMAP bitmap;
};

constexpr int bitmapCacheSize = 50;

// The module's table, zero when the module is loaded.
extern BitmapCacheEntry bitmapCache[bitmapCacheSize];

// Fills bitmap from resource id (low 16 bits) of instance, made compatible with
// dc. An id without a resource asks for a blank canvas of width id & 0x3FF and
// height (id >> 16) & 0x3FF.
void loadSkinBitmap(SkinBitmap& bitmap, HINSTANCE instance, HDC dc, uint32_t id);

// A 24-bit device bitmap of width x height, rows top-down, compatible with dc;
// header describes it (for copying pixels in and out); null when it cannot be made.
HBITMAP createTopDownBitmap(HDC dc, int width, int height, BITMAPINFOHEADER& header);

// Gives up the object's use of its DC and bitmap; the last user deletes them.
// The object is left empty, so a second release does nothing.
void releaseSkinBitmap(SkinBitmap& bitmap);

// Cache entries in use, for tests and diagnostics.
int bitmapCacheEntriesInUse();
