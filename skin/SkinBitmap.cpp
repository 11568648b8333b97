/*
 * Loads skin bitmaps into memory DCs and shares them through a fixed table of reference-counted
 * entries keyed by the full id. A load first looks for an entry in use with the same id and adds a
 * user to it. Otherwise it loads the resource, or makes a blank canvas, selects it into a new DC
 * and records it in a free entry. When no entry is free, the caller gets a private copy instead. A
 * release finds the entry by its DC, lowers its count and deletes the DC and bitmap when the count
 * reaches zero.
 */
#include "skin/SkinBitmap.h"

BitmapCacheEntry bitmapCache[bitmapCacheSize];

namespace {

BitmapCacheEntry* findLoaded(uint32_t id) {
    // only entries in use can match: freed entries carry id 0
    for (BitmapCacheEntry& entry : bitmapCache)
        if (entry.count > 0 && entry.id == id)
            return &entry;
    return nullptr;
}

BitmapCacheEntry* findFree() {
    for (BitmapCacheEntry& entry : bitmapCache)
        if (entry.count == 0)
            return &entry;
    return nullptr;
}

// A device bitmap of the size that the id encodes, for ids that name no resource.
HBITMAP createBlankCanvas(HDC dc, uint32_t id, int& width, int& height) {
    // Width comes from bits 0 to 9 and height from bits 16 to 25, so id 0x00C80140 gives 320 by
    // 200.
    width = static_cast<int>(id & 0x3FF);
    height = static_cast<int>((id >> 16) & 0x3FF);
    BITMAPINFOHEADER header = {};
    return createTopDownBitmap(dc, width, height, header);
}

}  // namespace

HBITMAP createTopDownBitmap(HDC dc, int width, int height, BITMAPINFOHEADER& header) {
    header = BITMAPINFOHEADER{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = -height;  // rows top-down
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    return CreateDIBitmap(dc, &header, 0, nullptr, nullptr, DIB_RGB_COLORS);
}

void loadSkinBitmap(SkinBitmap& bitmap, HINSTANCE instance, HDC dc, uint32_t id) {
    if (BitmapCacheEntry* entry = findLoaded(id)) {
        bitmap.memoryDC = entry->memoryDC;
        bitmap.bitmap = entry->bitmap;
        bitmap.width = entry->width;
        bitmap.height = entry->height;
        bitmap.privateCopy = false;
        entry->count += 1;
        return;
    }

    // Only the low 16 bits name the resource, so ids that differ only in their high bits load the
    // same picture but still get separate cache entries.
    HBITMAP handle = LoadBitmapA(instance, MAKEINTRESOURCEA(id & 0xFFFF));
    HDC memoryDC = CreateCompatibleDC(dc);
    int width = 0, height = 0;
    if (handle) {
        BITMAP info = {};
        GetObjectA(handle, sizeof info, &info);
        width = info.bmWidth;
        height = info.bmHeight;
    } else {
        handle = createBlankCanvas(dc, id, width, height);
    }
    if (memoryDC && handle)
        SelectObject(memoryDC, handle);

    bitmap.memoryDC = memoryDC;
    bitmap.bitmap = handle;
    bitmap.width = width;
    bitmap.height = height;

    BitmapCacheEntry* entry = findFree();
    // With the table full, the bitmap is not recorded, so releaseSkinBitmap must delete it itself.
    bitmap.privateCopy = entry == nullptr;
    if (entry)
        *entry = BitmapCacheEntry{id, 1, width, height, memoryDC, handle};
}

void releaseSkinBitmap(SkinBitmap& bitmap) {
    if (!bitmap.memoryDC && !bitmap.bitmap)
        return;
    if (bitmap.privateCopy) {
        // a full cache could not record it: this object is its only user
        if (bitmap.memoryDC)
            DeleteDC(bitmap.memoryDC);
        if (bitmap.bitmap)
            DeleteObject(bitmap.bitmap);
    } else {
        for (BitmapCacheEntry& entry : bitmapCache) {
            // Entries are matched by memory DC rather than by id, because a shared load copies the
            // entry's DC into each object.
            if (entry.count <= 0 || entry.memoryDC != bitmap.memoryDC)
                continue;
            entry.count -= 1;
            if (entry.count == 0) {
                // the DC goes first, so the bitmap is no longer selected when deleted
                if (entry.memoryDC)
                    DeleteDC(entry.memoryDC);
                if (entry.bitmap)
                    DeleteObject(entry.bitmap);
                entry = BitmapCacheEntry{};
            }
            break;
        }
    }
    bitmap = SkinBitmap{};
}

int bitmapCacheEntriesInUse() {
    int used = 0;
    for (const BitmapCacheEntry& entry : bitmapCache)
        used += entry.count > 0 ? 1 : 0;
    return used;
}
