// SPDX-License-Identifier: MIT
#include "PixelPicture.h"
#include "tk/Bitmap.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

using kelvor::test::Legend;
using kelvor::test::PixelsMatch;
using tk::TPoint;
using tk::TRect;

// Pins what the canvas leaves on a bitmap by drawing on small bitmaps and comparing them with text
// pictures, one character per pixel and one line per row. This legend gives each character its
// colour, so a picture can use these six only. Fills and polylines run as parameterised tables,
// while the other tests draw directly or loop over a local table of cases. Because whole bitmaps
// are compared, a picture also pins the pixels that a call must leave alone.
const Legend kLegend{{'.', tk::clWhite}, {'#', tk::clBlack}, {'+', tk::clGray},
                     {'r', tk::clRed},   {'g', tk::clLime},  {'b', tk::clBlue}};

// A fresh bitmap is white, which the pictures write as '.'.
struct FillCase {
    // Becomes the last part of the generated test's name, so it must be unique within the table
    // and hold only letters, digits and underscores.
    const char* Name;
    // Left, top, right, bottom: {1, 1, 3, 3} covers columns 1 and 2 of rows 1 and 2.
    TRect R;
    const char* Expected;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const FillCase& c, std::ostream* os) { *os << c.Name; }
};

class FillRectTest : public ::testing::TestWithParam<FillCase> {};

// The bitmap is 5x4, so each picture in the table needs four rows of five characters.
TEST_P(FillRectTest, CoversLeftTopInclusiveRightBottomExclusive) {
    tk::TBitmap bmp(5, 4);
    bmp.Canvas().Brush.Color = tk::clBlack;
    bmp.Canvas().FillRect(GetParam().R);
    EXPECT_TRUE(PixelsMatch(bmp, GetParam().Expected, kLegend));
}

// Clipping keeps only the part on the bitmap: OffTopLeft, {-2, -1, 2, 2}, leaves columns 0..1 of
// rows 0..1. An inverted rectangle counts as empty here and is not turned round, unlike the one
// given to Rectangle further down.
INSTANTIATE_TEST_SUITE_P(
    Canvas, FillRectTest,
    ::testing::Values(FillCase{"Inner", {1, 1, 3, 3}, ".....\n.##..\n.##..\n....."},
                      FillCase{"Whole", {0, 0, 5, 4}, "#####\n#####\n#####\n#####"},
                      FillCase{"OnePixel", {4, 3, 5, 4}, ".....\n.....\n.....\n....#"},
                      FillCase{"EmptyWidth", {2, 1, 2, 3}, ".....\n.....\n.....\n....."},
                      FillCase{"EmptyHeight", {1, 2, 4, 2}, ".....\n.....\n.....\n....."},
                      FillCase{"Inverted", {3, 3, 1, 1}, ".....\n.....\n.....\n....."},
                      FillCase{"OffTopLeft", {-2, -1, 2, 2}, "##...\n##...\n.....\n....."},
                      FillCase{"OffBottomRight", {3, 2, 10, 10}, ".....\n.....\n...##\n...##"},
                      FillCase{"Around", {-9, -9, 99, 99}, "#####\n#####\n#####\n#####"},
                      FillCase{"RightOf", {5, 0, 9, 4}, ".....\n.....\n.....\n....."},
                      FillCase{"Above", {-5, -5, 5, 0}, ".....\n.....\n.....\n....."}),
    [](const auto& info) { return std::string(info.param.Name); });

struct PolylineCase {
    const char* Name;
    std::vector<TPoint> Points;
    const char* Expected;
    friend void PrintTo(const PolylineCase& c, std::ostream* os) { *os << c.Name; }
};

class PolylineTest : public ::testing::TestWithParam<PolylineCase> {};

// A segment inks its start but not its end: {0, 0} to {4, 0} gives x = 0..3. An inner point is
// still drawn, as the start of the next segment, so only the end of the whole chain is left out.
TEST_P(PolylineTest, DrawsEverySegmentAndLeavesOutTheLastPoint) {
    tk::TBitmap bmp(5, 4);
    bmp.Canvas().Pen.Color = tk::clBlack;
    bmp.Canvas().Polyline(GetParam().Points);
    EXPECT_TRUE(PixelsMatch(bmp, GetParam().Expected, kLegend));
}

// ClosedSquare has no gap although its last point is skipped, because that point is also the first
// one and was inked as the start of the first segment. OffCanvasDiagonal shows that clipping keeps
// the line's course: of (-2, -2) to (2, 2) only (0, 0) and (1, 1) remain, as (2, 2) is the
// excluded end.
INSTANTIATE_TEST_SUITE_P(
    Canvas, PolylineTest,
    ::testing::Values(
        PolylineCase{"Rightwards", {{0, 0}, {4, 0}}, "####.\n.....\n.....\n....."},
        PolylineCase{"Leftwards", {{4, 0}, {0, 0}}, ".####\n.....\n.....\n....."},
        PolylineCase{"Downwards", {{0, 0}, {0, 3}}, "#....\n#....\n#....\n....."},
        PolylineCase{"Upwards", {{2, 3}, {2, 0}}, ".....\n..#..\n..#..\n..#.."},
        PolylineCase{"Diagonal", {{0, 0}, {3, 3}}, "#....\n.#...\n..#..\n....."},
        PolylineCase{"OnePoint", {{2, 2}}, ".....\n.....\n.....\n....."},
        PolylineCase{"ZeroLength", {{2, 2}, {2, 2}}, ".....\n.....\n.....\n....."},
        // The right and bottom edges of a frame: the bottom row reaches x = 0 because the end is x = -1.
        PolylineCase{"FrameRightBottom", {{4, 0}, {4, 3}, {-1, 3}}, "....#\n....#\n....#\n#####"},
        // The top and left edges: the last point (0, 3) is left out.
        PolylineCase{"FrameTopLeft", {{4, 0}, {0, 0}, {0, 3}}, "#####\n#....\n#....\n....."},
        PolylineCase{"ClosedSquare", {{0, 0}, {3, 0}, {3, 3}, {0, 3}, {0, 0}}, "####.\n#..#.\n#..#.\n####."},
        PolylineCase{"ThroughTheCanvas", {{-3, 1}, {8, 1}}, ".....\n#####\n.....\n....."},
        PolylineCase{"OffCanvasDiagonal", {{-2, -2}, {2, 2}}, "#....\n.#...\n.....\n....."},
        PolylineCase{"WhollyOutside", {{-3, -1}, {8, -1}, {8, 9}}, ".....\n.....\n.....\n....."}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(CanvasTest, RectangleHasPenOutlineAndBrushInsideWithinItsBox) {
    tk::TBitmap bmp(6, 5);
    tk::TCanvas& c = bmp.Canvas();
    c.Pen.Color = tk::clBlack;
    c.Brush.Color = tk::clGray;
    // The right and bottom edges are exclusive, so the outline lies on columns 0 and 4 and rows 0
    // and 3, and the brush fills the 3x2 pixels between them. Column 5 and row 4 must stay white.
    c.Rectangle(0, 0, 5, 4);
    EXPECT_TRUE(PixelsMatch(bmp, R"(
        #####.
        #+++#.
        #+++#.
        #####.
        ......)",
                            kLegend));
}

TEST(CanvasTest, RectangleNormalisesAndClips) {
    tk::TBitmap bmp(4, 4);
    tk::TCanvas& c = bmp.Canvas();
    c.Pen.Color = tk::clBlack;
    c.Brush.Color = tk::clGray;
    // The box spans columns 2..4, and its right edge at column 4 is off the bitmap. Pixel (3, 2)
    // therefore shows the brush: clipping must not move the outline inwards to close the shape.
    c.Rectangle(2, 4, 5, 1); // inverted: the same box as (2, 1, 5, 4)
    // Spans columns -1..1 and rows -1..0, so only two pixels of its bottom edge, (0, 0) and (1,
    // 0), can be seen.
    c.Rectangle(-1, -1, 2, 1);
    c.Rectangle(1, 3, 1, 9); // empty
    EXPECT_TRUE(PixelsMatch(bmp, R"(
        ##..
        ..##
        ..#+
        ..##)",
                            kLegend));
}

// Pen and brush are both black, so these pictures fix the silhouette alone and do not tell the
// outline from the inside.
TEST(CanvasTest, TinyEllipses) {
    struct Case {
        int W, H;
        const char* Expected;
    };
    const Case cases[] = {
        {1, 1, "#"},
        {2, 2, "##\n##"},
        {3, 3, ".#.\n###\n.#."},
        {4, 4, ".##.\n####\n####\n.##."},
        {5, 5, ".###.\n#####\n#####\n#####\n.###."},
        {3, 1, "###"},
        {1, 3, "#\n#\n#"},
    };
    for (const Case& k : cases) {
        // The cases share one assertion line, so the trace is what tells which size failed.
        SCOPED_TRACE(std::to_string(k.W) + "x" + std::to_string(k.H));
        tk::TBitmap bmp(k.W, k.H);
        bmp.Canvas().Pen.Color = tk::clBlack;
        bmp.Canvas().Brush.Color = tk::clBlack;
        bmp.Canvas().Ellipse(0, 0, k.W, k.H);
        EXPECT_TRUE(PixelsMatch(bmp, k.Expected, kLegend));
    }
}

// With a grey brush, a gap in the outline would show as '+' or '.' in place of '#'. The ring may
// step diagonally, as from (2, 0) to (1, 1).
TEST(CanvasTest, EllipseOutlineIsClosedAroundTheBrush) {
    tk::TBitmap bmp(7, 7);
    bmp.Canvas().Pen.Color = tk::clBlack;
    bmp.Canvas().Brush.Color = tk::clGray;
    bmp.Canvas().Ellipse(0, 0, 7, 7);
    EXPECT_TRUE(PixelsMatch(bmp, R"(
        ..###..
        .#+++#.
        #+++++#
        #+++++#
        #+++++#
        .#+++#.
        ..###..)",
                            kLegend));
}

// Every ellipse up to 12x12 lies inside its box, is its own mirror image both ways and covers its centre.
TEST(CanvasTest, EllipsesAreSymmetricAndInsideTheirBox) {
    for (int w = 1; w <= 12; ++w)
        for (int h = 1; h <= 12; ++h) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
            // Leaves a margin of two pixels on each side, so that ink straying out of the box
            // lands on the bitmap and is noticed instead of being clipped away.
            tk::TBitmap bmp(w + 4, h + 4);
            bmp.Canvas().Pen.Color = tk::clBlack;
            bmp.Canvas().Brush.Color = tk::clBlack;
            bmp.Canvas().Ellipse(2, 2, 2 + w, 2 + h);
            // At returns the stored pixel and not a TColor, so the pen colour is converted before
            // the comparison.
            const tk::Pixel ink = tk::ColorToPixel(tk::clBlack);
            for (int y = 0; y < h + 4; ++y)
                for (int x = 0; x < w + 4; ++x) {
                    const bool inBox = x >= 2 && x < 2 + w && y >= 2 && y < 2 + h;
                    const bool on = bmp.At(x, y) == ink;
                    if (!inBox) {
                        // ASSERT ends the whole test at the first bad pixel, which keeps one wrong
                        // shape from flooding the log.
                        ASSERT_FALSE(on) << "outside the box at " << x << "," << y;
                        continue;
                    }
                    // The mirror of column x within the box. With w = 5 the box is columns 2..6,
                    // and x = 2 is compared with 2 + 5 - 1 - 0 = 6.
                    ASSERT_EQ(on, bmp.At(2 + w - 1 - (x - 2), y) == ink) << "left-right at " << x << "," << y;
                    ASSERT_EQ(on, bmp.At(x, 2 + h - 1 - (y - 2)) == ink) << "top-bottom at " << x << "," << y;
                }
            // For an even size this is the right or lower one of the two middle pixels: w = 4
            // gives column 4 of 2..5. The mirror checks above extend the result to the other one.
            EXPECT_EQ(bmp.At(2 + w / 2, 2 + h / 2), ink);
        }
}

TEST(CanvasTest, EllipseClipsAtAnOffCanvasOrigin) {
    tk::TBitmap bmp(3, 3);
    bmp.Canvas().Pen.Color = tk::clBlack;
    bmp.Canvas().Brush.Color = tk::clBlack;
    bmp.Canvas().Ellipse(-1, -1, 2, 2); // the 3x3 plus centred on (0, 0)
    bmp.Canvas().Ellipse(2, 2, 2, 9);   // empty
    EXPECT_TRUE(PixelsMatch(bmp, "##.\n#..\n...", kLegend));
}

TEST(CanvasTest, SetPixelWritesOnePixelAndIgnoresPointsOutside) {
    tk::TBitmap bmp(3, 2);
    tk::TCanvas& c = bmp.Canvas();
    c.SetPixel(0, 0, tk::clRed);
    c.SetPixel(2, 1, tk::clBlue);
    // One step beyond each of the four edges. A write that wrapped into a neighbouring row would
    // show as a '#' in the picture.
    for (const TPoint p : {TPoint{-1, 0}, TPoint{3, 0}, TPoint{0, -1}, TPoint{0, 2}})
        c.SetPixel(p.X, p.Y, tk::clBlack);
    EXPECT_TRUE(PixelsMatch(bmp, "r..\n..b", kLegend));
    EXPECT_EQ(c.GetPixel(2, 1), tk::clBlue);
    // Outside the bitmap GetPixel answers -1 instead of failing, so callers can tell a missing
    // pixel from a colour.
    EXPECT_EQ(c.GetPixel(3, 1), -1);
    EXPECT_EQ(c.GetPixel(0, -1), -1);
}

TEST(CanvasTest, SystemColoursResolveWhenDrawn) {
    tk::TBitmap bmp(2, 1);
    // The legend has no entry for a system colour, so the picture matches only if the fill stored
    // the plain grey behind it.
    bmp.Canvas().Brush.Color = tk::clBtnShadow;
    bmp.Canvas().FillRect({0, 0, 1, 1});
    EXPECT_TRUE(PixelsMatch(bmp, "+.", kLegend)); // button shadow is grey 128
}

// A 3x2 source of distinct colours: r g b / # + .
void Paint3x2(tk::TBitmap& src) {
    tk::TCanvas& c = src.Canvas();
    // Indexed row first, as [y][x]. The last pixel is white like a fresh bitmap, so the pictures
    // cannot show whether that one was copied.
    const tk::TColor colors[2][3] = {{tk::clRed, tk::clLime, tk::clBlue},
                                     {tk::clBlack, tk::clGray, tk::clWhite}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            c.SetPixel(x, y, colors[y][x]);
}

TEST(CanvasTest, BlockCopyWritesExactlyTheClippedPixels) {
    tk::TBitmap src(3, 2);
    Paint3x2(src);
    struct Case {
        const char* Name;
        int X, Y;
        TRect From;
        const char* Expected;
    };
    // X and Y say where the top left corner of From lands, even when that corner is clipped.
    // OffTopLeft puts source pixel (1, 1), the '+', on (0, 0). In FromOutsideSource the missing
    // source column -1 belongs to column 0, which stays white, and source column 0 lands on column
    // 1.
    const Case cases[] = {
        {"Whole", 1, 1, {0, 0, 3, 2}, "....\n.rgb\n.#+.\n...."},
        {"OffTopLeft", -1, -1, {0, 0, 3, 2}, "+...\n....\n....\n...."},
        {"OffBottomRight", 2, 3, {0, 0, 3, 2}, "....\n....\n....\n..rg"},
        {"PartOfSource", 0, 0, {1, 0, 3, 1}, "gb..\n....\n....\n...."},
        // A source rectangle reaching left of the source: the pixels that exist land where they belong.
        {"FromOutsideSource", 0, 0, {-1, 0, 2, 2}, ".rg.\n.#+.\n....\n...."},
        {"EmptyFrom", 0, 0, {2, 0, 2, 2}, "....\n....\n....\n...."},
        {"InvertedFrom", 0, 0, {3, 2, 0, 0}, "....\n....\n....\n...."},
        {"WhollyOutside", 4, 0, {0, 0, 3, 2}, "....\n....\n....\n...."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        tk::TBitmap dst(4, 4);
        dst.Canvas().CopyRect(k.X, k.Y, src, k.From);
        EXPECT_TRUE(PixelsMatch(dst, k.Expected, kLegend));
    }
}

TEST(CanvasTest, BlockCopyOfWholeRowsBetweenEquallyWideBitmaps) {
    tk::TBitmap src(3, 2);
    Paint3x2(src);
    tk::TBitmap dst(3, 4);
    dst.Canvas().CopyRect(0, 1, src, {0, 0, 3, 2});
    // Both ends are clipped at once: From reaches down to row 9 of a source with two rows, and the
    // target has only row 3 left, so a single row is written.
    dst.Canvas().CopyRect(0, 3, src, {0, 0, 3, 9});
    EXPECT_TRUE(PixelsMatch(dst, "...\nrgb\n#+.\nrgb", kLegend));
}

// The order of the rows matters when source and target overlap. Copying down from the top would
// overwrite row 1 with red before it was read, and row 2 would end red instead of lime. Copying up
// has the same trap when started from the bottom.
TEST(CanvasTest, BlockCopyWithinOneBitmapHandlesOverlap) {
    for (const bool down : {true, false}) {
        SCOPED_TRACE(down ? "down" : "up");
        tk::TBitmap bmp(2, 3);
        tk::TCanvas& c = bmp.Canvas();
        const tk::TColor rows[3] = {tk::clRed, tk::clLime, tk::clBlue};
        for (int y = 0; y < 3; ++y) {
            c.Brush.Color = rows[y];
            c.FillRect({0, y, 2, y + 1});
        }
        if (down)
            c.CopyRect(0, 1, bmp, {0, 0, 2, 2});
        else
            c.CopyRect(0, 0, bmp, {0, 1, 2, 3});
        EXPECT_TRUE(PixelsMatch(bmp, down ? "rr\nrr\ngg" : "gg\nbb\nbb", kLegend));
    }
}

// A default bitmap has no pixels at all. It is used both as the target of the primitives and, at
// the end, as the source of a Draw, which must leave the other bitmap white.
TEST(CanvasTest, EmptyBitmapsTakeEveryPrimitive) {
    tk::TBitmap empty;
    tk::TBitmap src(2, 2);
    tk::TCanvas& c = empty.Canvas();
    c.FillRect({0, 0, 5, 5});
    const TPoint line[] = {{0, 0}, {3, 3}};
    c.Polyline(line);
    c.Rectangle(0, 0, 3, 3);
    c.Ellipse(0, 0, 3, 3);
    c.SetPixel(0, 0, tk::clBlack);
    c.Draw(0, 0, src);
    src.Canvas().Draw(0, 0, empty);
    EXPECT_EQ(empty.Width(), 0);
    EXPECT_TRUE(PixelsMatch(src, "..\n..", kLegend));
}

TEST(CanvasTest, ResizingKeepsThePixelsThatStayAndWhitensNewOnes) {
    tk::TBitmap bmp(2, 2);
    bmp.Canvas().Brush.Color = tk::clBlack;
    bmp.Canvas().FillRect({0, 0, 2, 2});
    bmp.SetSize(3, 1);
    EXPECT_TRUE(PixelsMatch(bmp, "##.", kLegend));
    // Row 1 was black before SetSize dropped it. Growing again must give a white row and not bring
    // the old pixels back.
    bmp.SetHeight(2);
    EXPECT_TRUE(PixelsMatch(bmp, "##.\n...", kLegend));
}

} // namespace
