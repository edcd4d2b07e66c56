// SPDX-License-Identifier: MIT
// Ellipses in boxes that are not square, as non-square dots draw them: every pixel pinned, outline ('#') and
// inside ('+') apart, so that a change of the quarter-pixel inset on either axis shows.
#include "PixelPicture.h"
#include "tk/Bitmap.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using kelvor::test::Legend;
using kelvor::test::PixelsMatch;

const Legend kLegend{{'.', tk::clWhite}, {'#', tk::clBlack}, {'+', tk::clGray}};

TEST(EllipseBoxTest, NonSquareBoxesGiveExactlyThesePixels) {
    struct Case {
        int W, H;
        const char* Expected;
    };
    const Case cases[] = {
        {2, 3, "..\n##\n.."},
        {3, 2, ".#.\n.#."},
        {2, 5, "..\n##\n##\n##\n.."},
        {4, 3, ".##.\n#++#\n.##."},
        {3, 4, ".#.\n#+#\n#+#\n.#."},
        {5, 3, ".###.\n#+++#\n.###."},
        {4, 6, ".##.\n.##.\n#++#\n#++#\n.##.\n.##."},
        {6, 4, "..##..\n##++##\n##++##\n..##.."},
        {5, 8, "..#..\n.#+#.\n#+++#\n#+++#\n#+++#\n#+++#\n.#+#.\n..#.."},
        {7, 4, "..###..\n##+++##\n##+++##\n..###.."},
        {3, 7, ".#.\n.#.\n#+#\n#+#\n#+#\n.#.\n.#."},
        {8, 5, "..####..\n.#++++#.\n#++++++#\n.#++++#.\n..####.."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.W) + "x" + std::to_string(k.H));
        tk::TBitmap bmp(k.W, k.H);
        bmp.Canvas().Pen.Color = tk::clBlack;
        bmp.Canvas().Brush.Color = tk::clGray;
        bmp.Canvas().Ellipse(0, 0, k.W, k.H);
        EXPECT_TRUE(PixelsMatch(bmp, k.Expected, kLegend));
    }
}

} // namespace
