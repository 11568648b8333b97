// The module's bitmap cache: sharing by reference count, blank canvases, and
// what happens when every entry is taken.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "skin/SkinBitmap.h"

namespace {

class BitmapCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen = GetDC(nullptr);
        inUseBefore = bitmapCacheEntriesInUse();
    }
    void TearDown() override {
        ReleaseDC(nullptr, screen);
        EXPECT_EQ(bitmapCacheEntriesInUse(), inUseBefore) << "a test left cache entries behind";
    }
    void load(SkinBitmap& bitmap, uint32_t id) { loadSkinBitmap(bitmap, GetModuleHandleA(nullptr), screen, id); }

    HDC screen = nullptr;
    int inUseBefore = 0;
};

bool alive(HDC dc) {
    return GetObjectType(dc) == OBJ_MEMDC;
}

TEST_F(BitmapCacheTest, SameIdSharesOneDcUntilTheLastRelease) {
    SkinBitmap first, second;
    load(first, 128);
    load(second, 128);
    EXPECT_EQ(first.memoryDC, second.memoryDC);
    EXPECT_EQ(first.bitmap, second.bitmap);
    EXPECT_EQ(bitmapCacheEntriesInUse(), inUseBefore + 1);
    const HDC shared = first.memoryDC;
    const HBITMAP picture = first.bitmap;

    releaseSkinBitmap(first);
    EXPECT_TRUE(alive(shared));
    EXPECT_NE(GetPixel(second.memoryDC, 0, 0), CLR_INVALID);

    releaseSkinBitmap(second);
    EXPECT_FALSE(alive(shared));
    EXPECT_EQ(GetObjectType(picture), 0u);
    EXPECT_EQ(bitmapCacheEntriesInUse(), inUseBefore);

    // a later load of the same id loads the resource again
    SkinBitmap third;
    load(third, 128);
    EXPECT_TRUE(alive(third.memoryDC));
    EXPECT_EQ(third.width, 52);
    releaseSkinBitmap(third);
}

TEST_F(BitmapCacheTest, ResourcesHaveTheirSizesAndMissingOnesGiveCanvases) {
    struct Case {
        uint32_t id;
        int width, height;
    };
    for (Case c : {Case{117, 57, 82}, Case{121, 9, 9}, Case{128, 52, 13}, Case{130, 12, 5}, Case{202, 37, 37},
                   Case{203, 58, 20}, Case{204, 56, 20}, Case{205, 47, 20}, Case{237, 37, 20}, Case{219, 58, 20},
                   Case{220, 58, 20}, Case{213, 227, 198}, Case{222, 500, 292},
                   // no resource: height in the high half, width in the low half
                   Case{(40u << 16) | 300u, 300, 40},
                   // the low 16 bits name resource 128, so the strip wins over the size
                   Case{(7u << 16) | 128u, 52, 13},
                   // a plain id without a resource asks for a canvas of height 0
                   Case{999, 999 & 0x3FF, 0}}) {
        SkinBitmap bitmap;
        load(bitmap, c.id);
        EXPECT_EQ(bitmap.width, c.width) << c.id;
        EXPECT_EQ(bitmap.height, c.height) << c.id;
        EXPECT_NE(bitmap.memoryDC, nullptr) << c.id;
        releaseSkinBitmap(bitmap);
    }
}

TEST_F(BitmapCacheTest, PicturesUseWhiteAsTransparentColour) {
    SkinBitmap button;
    load(button, 202);
    // round button: the corners are transparent, the middle is not
    EXPECT_EQ(GetPixel(button.memoryDC, 0, 0), RGB(255, 255, 255));
    EXPECT_NE(GetPixel(button.memoryDC, 18, 18), RGB(255, 255, 255));
    releaseSkinBitmap(button);
}

TEST_F(BitmapCacheTest, FullCacheGivesAPrivateCopyThatItsReleaseDeletes) {
    std::vector<SkinBitmap> held(static_cast<size_t>(bitmapCacheSize - inUseBefore));
    for (size_t i = 0; i < held.size(); ++i)
        load(held[i], (4u << 16) | static_cast<uint32_t>(300 + i));
    ASSERT_EQ(bitmapCacheEntriesInUse(), bitmapCacheSize);

    SkinBitmap extra;
    load(extra, (4u << 16) | 299u);
    EXPECT_TRUE(extra.privateCopy);
    EXPECT_TRUE(alive(extra.memoryDC));
    EXPECT_EQ(extra.width, 299);
    const HDC extraDC = extra.memoryDC;
    releaseSkinBitmap(extra);
    EXPECT_FALSE(alive(extraDC)) << "the uncached copy must not leak";
    EXPECT_EQ(bitmapCacheEntriesInUse(), bitmapCacheSize) << "the cached entries are untouched";

    // loading an id that is cached still shares, even when the cache is full
    SkinBitmap again;
    load(again, (4u << 16) | 300u);
    EXPECT_FALSE(again.privateCopy);
    EXPECT_EQ(again.memoryDC, held[0].memoryDC);
    releaseSkinBitmap(again);
    EXPECT_TRUE(alive(held[0].memoryDC));

    for (SkinBitmap& bitmap : held)
        releaseSkinBitmap(bitmap);
}

TEST_F(BitmapCacheTest, SecondReleaseOfOneObjectChangesNothing) {
    SkinBitmap first, second;
    load(first, 130);
    load(second, 130);
    releaseSkinBitmap(first);
    releaseSkinBitmap(first);
    EXPECT_TRUE(alive(second.memoryDC)) << "a repeated release must not take the other user's share";
    releaseSkinBitmap(second);
}

}  // namespace
