// The drawing primitives, read back pixel by pixel from memory DCs.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "skin/Drawing.h"

namespace {

// Neither colour can come from sourceColour, whose blue is always 77, so marked() counts only the
// pixels a call changed.
constexpr COLORREF paper = RGB(10, 20, 30);
constexpr COLORREF white = RGB(255, 255, 255);

// A memory DC with a bitmap like the screen's, filled with paper.
class Canvas {
public:
    // The bitmap is made compatible with the screen DC rather than the new memory DC; a memory DC
    // starts out with a one-bit monochrome bitmap, which would lose the colours.
    Canvas(int width, int height) : width(width), height(height) {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        bitmap = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(nullptr, screen);
        previous = SelectObject(dc, bitmap);
        fill(paper);
    }
    // The previous bitmap is selected back first because GDI does not delete a bitmap that is
    // still selected into a DC.
    ~Canvas() {
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    void fill(COLORREF colour) {
        HBRUSH brush = CreateSolidBrush(colour);
        RECT all = {0, 0, width, height};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
    }
    COLORREF at(int x, int y) const { return GetPixel(dc, x, y); }
    // Every pixel that differs from paper.
    std::vector<POINT> marked() const {
        std::vector<POINT> points;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (at(x, y) != paper)
                    points.push_back(POINT{x, y});
        return points;
    }

    int width, height;
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous;
};

// A source picture whose every pixel tells where it came from.
COLORREF sourceColour(int x, int y) {
    return RGB(x, y, 77);
}

class Picture {
public:
    Picture(int width, int height) {
        HDC screen = GetDC(nullptr);
        // The width goes in the low 16 bits of the size argument and the height in the high 16
        // bits; each pixel is then set through the bitmap's memory DC.
        loadSkinBitmap(bitmap, nullptr, screen, static_cast<uint32_t>(width) | (static_cast<uint32_t>(height) << 16));
        ReleaseDC(nullptr, screen);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                SetPixelV(bitmap.memoryDC, x, y, sourceColour(x, y));
    }
    ~Picture() { releaseSkinBitmap(bitmap); }
    SkinBitmap bitmap;
};

// The tiling is anchored at the DC origin, not at the rectangle's corner. For example, x 10 reads
// tile column 10, and x 57 starts the next tile at column 0; likewise y 82 reads row 0 and y 89
// reads row 7. Right and bottom are exclusive, so x 60 and y 90 stay paper.
TEST(TileBitmap, ContinuesTheGridAcrossTileEdges) {
    Picture tile(57, 82);
    Canvas canvas(120, 100);
    tileBitmap(&tile.bitmap, canvas.dc, RECT{10, 5, 60, 90});
    // tile columns 10 to 56 at x 10 to 56, then columns 0 to 2 of the next tile
    for (int x : {10, 33, 56})
        EXPECT_EQ(canvas.at(x, 5), sourceColour(x, 5)) << x;
    for (int x : {57, 58, 59})
        EXPECT_EQ(canvas.at(x, 5), sourceColour(x - 57, 5)) << x;
    EXPECT_EQ(canvas.at(40, 82), sourceColour(40, 0));
    EXPECT_EQ(canvas.at(40, 89), sourceColour(40, 7));
    // nothing outside the rectangle
    EXPECT_EQ(canvas.at(9, 5), paper);
    EXPECT_EQ(canvas.at(60, 5), paper);
    EXPECT_EQ(canvas.at(30, 4), paper);
    EXPECT_EQ(canvas.at(30, 90), paper);
}

// Because the grid is anchored at the origin, tiling any part on its own must give the same pixels
// as a full fill. The second part straddles the tile corner at (57, 82), and the third part
// reaches the canvas's right edge.
TEST(TileBitmap, PatchRestoresWhatTheWholeFillShowed) {
    Picture tile(57, 82);
    Canvas whole(200, 180), patched(200, 180);
    tileBitmap(&tile.bitmap, whole.dc, RECT{0, 0, 200, 180});
    tileBitmap(&tile.bitmap, patched.dc, RECT{0, 0, 200, 180});
    patched.fill(paper);
    tileBitmap(&tile.bitmap, patched.dc, RECT{0, 0, 200, 180});
    for (RECT part : {RECT{23, 40, 131, 171}, RECT{56, 81, 58, 83}, RECT{114, 0, 200, 164}}) {
        patched.fill(paper);
        tileBitmap(&tile.bitmap, patched.dc, part);
        for (int y = part.top; y < part.bottom; ++y)
            for (int x = part.left; x < part.right; ++x)
                ASSERT_EQ(patched.at(x, y), whole.at(x, y)) << x << "," << y;
    }
}

// A default SkinBitmap, a null pointer and a picture with zero height all leave every pixel
// unchanged.
TEST(TileBitmap, EmptyPictureFillsNothing) {
    Canvas canvas(20, 20);
    SkinBitmap empty;
    tileBitmap(&empty, canvas.dc, RECT{0, 0, 20, 20});
    tileBitmap(nullptr, canvas.dc, RECT{0, 0, 20, 20});
    Picture noHeight(12, 0);
    tileBitmap(&noHeight.bitmap, canvas.dc, RECT{0, 0, 20, 20});
    EXPECT_TRUE(canvas.marked().empty());
}

// The two coordinate pairs add, so source pixel (u, v) lands at (3 + 1 + u, 4 + 2 + v). The white
// (0, 0) would land at (4, 6) and the white (5, 3) at (9, 9). Only exact white is skipped, so 24
// pixels minus the 2 white ones leave 22 drawn.
TEST(DrawTransparent, LeavesWhiteOutAndShiftsByTheOffset) {
    Picture picture(6, 4);
    SetPixelV(picture.bitmap.memoryDC, 0, 0, white);
    SetPixelV(picture.bitmap.memoryDC, 5, 3, white);
    SetPixelV(picture.bitmap.memoryDC, 2, 1, RGB(254, 255, 255));  // almost white is drawn
    Canvas canvas(20, 20);
    drawTransparent(&picture.bitmap, canvas.dc, 3, 4, 1, 2);
    EXPECT_EQ(canvas.at(4, 6), paper);
    EXPECT_EQ(canvas.at(9, 9), paper);
    EXPECT_EQ(canvas.at(6, 7), RGB(254, 255, 255));
    EXPECT_EQ(canvas.at(5, 6), sourceColour(1, 0));
    EXPECT_EQ(canvas.at(9, 8), sourceColour(5, 2));
    EXPECT_EQ(canvas.marked().size(), 22u);
}

TEST(DrawTransparent, AllWhitePictureDrawsNothing) {
    Picture picture(9, 9);
    HBRUSH brush = CreateSolidBrush(white);
    RECT all = {0, 0, 9, 9};
    FillRect(picture.bitmap.memoryDC, &all, brush);
    DeleteObject(brush);
    Canvas canvas(20, 20);
    drawTransparent(&picture.bitmap, canvas.dc, 2, 2, 1, 1);
    EXPECT_TRUE(canvas.marked().empty());
}

// Records the order of the pixels that drawTransparent sets.
int CALLBACK collectPixel(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) {
    if (record->iType == EMR_SETPIXELV) {
        const auto* pixel = reinterpret_cast<const EMRSETPIXELV*>(record);
        reinterpret_cast<std::vector<POINT>*>(data)->push_back(POINT{pixel->ptlPixel.x, pixel->ptlPixel.y});
    }
    return 1;
}

// An enhanced metafile keeps each SetPixelV as a record in call order, which a memory DC would not
// reveal. With height 2, each column yields a pair of records, top row first. The middle column,
// width / 2, comes first, then the columns alternate left and right: for width 6 that is 3, then
// 2, 4, 1, 5, 0.
TEST(DrawTransparent, ColumnsSpreadFromTheMiddle) {
    for (int width : {5, 6}) {
        Picture picture(width, 2);
        HDC screen = GetDC(nullptr);
        HDC recorder = CreateEnhMetaFileA(screen, nullptr, nullptr, nullptr);
        ReleaseDC(nullptr, screen);
        drawTransparent(&picture.bitmap, recorder, 0, 0, 0, 0);
        HENHMETAFILE recording = CloseEnhMetaFile(recorder);
        std::vector<POINT> order;
        EnumEnhMetaFile(nullptr, recording, collectPixel, &order, nullptr);
        DeleteEnhMetaFile(recording);

        std::vector<int> columns;
        // Walks the records in pairs; a skipped or extra record would misalign the pairs and fail
        // the x check.
        for (size_t i = 0; i < order.size(); i += 2) {
            EXPECT_EQ(order[i].x, order[i + 1].x);
            EXPECT_LT(order[i].y, order[i + 1].y) << "rows go top to bottom";
            columns.push_back(order[i].x);
        }
        const std::vector<int> expected =
            width == 5 ? std::vector<int>{2, 1, 3, 0, 4} : std::vector<int>{3, 2, 4, 1, 5, 0};
        EXPECT_EQ(columns, expected) << "width " << width;
    }
}

// A 13 x 13 block starting at source column 26 lands at (5, 7), so source (38, 12) ends up at (17,
// 19). The white pixel at (27, 4) arrives at (6, 11): unlike drawTransparent, nothing is left out.
TEST(CopyStripFrame, CopiesOneFrameWhiteIncluded) {
    Picture strip(52, 13);
    SetPixelV(strip.bitmap.memoryDC, 27, 4, white);
    Canvas canvas(40, 30);
    copyStripFrame(&strip.bitmap, canvas.dc, 26, 5, 39, 7);
    EXPECT_EQ(canvas.at(5, 7), sourceColour(26, 0));
    EXPECT_EQ(canvas.at(17, 19), sourceColour(38, 12));
    EXPECT_EQ(canvas.at(6, 11), white);
    EXPECT_EQ(canvas.marked().size(), 13u * 13u);
}

// The content runs from (10, 10) to (20, 20), exclusive. A light ring lies right against it at 9
// and 20, and a black ring one pixel further out at 8 and 21.
TEST(OutlineFrame, BlackOutsideLightInside) {
    Canvas canvas(40, 40);
    drawOutlineFrame(canvas.dc, 10, 10, 20, 20);
    for (int y = 10; y < 20; ++y) {
        EXPECT_EQ(canvas.at(8, y), edgeBlack) << y;
        EXPECT_EQ(canvas.at(21, y), edgeBlack) << y;
        EXPECT_EQ(canvas.at(9, y), grooveLight) << y;
        EXPECT_EQ(canvas.at(20, y), grooveLight) << y;
    }
    for (int x = 10; x < 20; ++x) {
        EXPECT_EQ(canvas.at(x, 8), edgeBlack) << x;
        EXPECT_EQ(canvas.at(x, 21), edgeBlack) << x;
        EXPECT_EQ(canvas.at(x, 9), grooveLight) << x;
        EXPECT_EQ(canvas.at(x, 20), grooveLight) << x;
    }
    // the content stays untouched
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 20; ++x)
            ASSERT_EQ(canvas.at(x, y), paper);
}

// A horizontal groove from x 5 up to 15 colours three rows: dark above at 9, middle on 10, light
// below at 11, which is 10 columns each for 30 pixels. A vertical groove puts dark on the left and
// light on the right, 5 rows by 3 columns.
TEST(GrooveLine, ThreeShadesAcrossTheStep) {
    Canvas canvas(30, 30);
    drawGrooveLine(canvas.dc, 5, 10, 15, 10);
    for (int x = 5; x < 15; ++x) {
        EXPECT_EQ(canvas.at(x, 11), grooveLight);
        EXPECT_EQ(canvas.at(x, 10), grooveMiddle);
        EXPECT_EQ(canvas.at(x, 9), grooveDark);
    }
    EXPECT_EQ(canvas.at(15, 10), paper) << "the end point is left out";
    EXPECT_EQ(canvas.marked().size(), 30u);

    Canvas down(30, 30);
    drawGrooveLine(down.dc, 12, 3, 12, 8);
    EXPECT_EQ(down.at(13, 3), grooveLight);
    EXPECT_EQ(down.at(12, 7), grooveMiddle);
    EXPECT_EQ(down.at(11, 5), grooveDark);
    EXPECT_EQ(down.marked().size(), 15u);
}

// The formula uses C++ division, which truncates toward zero. At x 5, -18 / 10 gives -1 and -1 / 2
// gives 0, so y stays 10 where flooring would give 9. At x 6, -24 / 10 gives -2 and -2 / 2 gives
// -1, so y is 9.
TEST(GrooveLine, SlopedLineTruncatesTowardZero) {
    Canvas canvas(30, 30);
    // y = 10 + ((2 * -3 * (x - 2)) / 10) / 2
    drawGrooveLine(canvas.dc, 2, 10, 12, 7);
    const int expectedY[] = {10, 10, 10, 10, 9, 9, 9, 8, 8, 8};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(canvas.at(2 + i, expectedY[i]), grooveMiddle) << i;
}

struct EmptyLine {
    int x0, y0, x1, y1;
};

// Both functions draw only when the end lies right of or below the start. A point, a fully
// reversed line, and the last case, reversed along x alone, all leave the canvas untouched.
TEST(GrooveLine, BackwardsOrPointLinesDrawNothing) {
    for (EmptyLine line :
         {EmptyLine{15, 10, 5, 10}, EmptyLine{10, 15, 10, 5}, EmptyLine{7, 7, 7, 7}, EmptyLine{20, 5, 4, 9}}) {
        Canvas canvas(30, 30);
        drawGrooveLine(canvas.dc, line.x0, line.y0, line.x1, line.y1);
        drawEdgeLine(canvas.dc, line.x0, line.y0, line.x1, line.y1, false);
        drawEdgeLine(canvas.dc, line.x0, line.y0, line.x1, line.y1, true);
        EXPECT_TRUE(canvas.marked().empty()) << line.x0 << "," << line.y0 << " to " << line.x1 << "," << line.y1;
    }
}

// With darkFirst false, the line itself is black and the pixel beside it, below a horizontal line
// or right of a vertical one, is light; true swaps the two shades. Each case marks 10 pixels on
// the line and 10 beside it.
TEST(EdgeLine, DarkFirstSwapsTheShades) {
    struct Case {
        bool alongX;
        bool darkFirst;
        COLORREF onLine, beside;
    };
    for (Case c : {Case{true, false, edgeBlack, grooveLight}, Case{true, true, grooveLight, edgeBlack},
                   Case{false, false, edgeBlack, grooveLight}, Case{false, true, grooveLight, edgeBlack}}) {
        Canvas canvas(30, 30);
        if (c.alongX)
            drawEdgeLine(canvas.dc, 4, 10, 14, 10, c.darkFirst);
        else
            drawEdgeLine(canvas.dc, 10, 4, 10, 14, c.darkFirst);
        const int bx = c.alongX ? 7 : 11, by = c.alongX ? 11 : 7;
        EXPECT_EQ(canvas.at(c.alongX ? 7 : 10, c.alongX ? 10 : 7), c.onLine);
        EXPECT_EQ(canvas.at(bx, by), c.beside);
        EXPECT_EQ(canvas.marked().size(), 20u);
    }
}

// Each argument is read as a signed 16-bit value. 0xFFFF is -1, 0x10005 drops its upper bits to 5,
// and the width 0xFFFE is -2, so right is -1 + -2 = -3 and bottom is 5 + 3 = 8.
TEST(RectFromSize, ReadsSignedSixteenBitValues) {
    const RECT r = rectFromSize(55, 626, 450, 14);
    EXPECT_EQ(r.left, 55);
    EXPECT_EQ(r.top, 626);
    EXPECT_EQ(r.right, 505);
    EXPECT_EQ(r.bottom, 640);
    const RECT wrapped = rectFromSize(0xFFFF, 0x10005, 0xFFFE, 3);
    EXPECT_EQ(wrapped.left, -1);
    EXPECT_EQ(wrapped.top, 5);
    EXPECT_EQ(wrapped.right, -3);
    EXPECT_EQ(wrapped.bottom, 8);
}

// One rectangle gives both the source and the target position; 5 x 2 pixels are copied.
TEST(BlitRect, CopiesTheSameRectangle) {
    Canvas source(20, 20), target(20, 20);
    source.fill(RGB(1, 2, 3));
    blitRect(target.dc, source.dc, RECT{4, 5, 9, 7});
    EXPECT_EQ(target.marked().size(), 10u);
    EXPECT_EQ(target.at(4, 5), RGB(1, 2, 3));
    EXPECT_EQ(target.at(8, 6), RGB(1, 2, 3));
}

}  // namespace
