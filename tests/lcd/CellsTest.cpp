// SPDX-License-Identifier: MIT
#include "PixelPicture.h"
#include "TestServices.h"
#include "lcd/LCDScreen.h"
#include "tk/Messages.h"
#include "tk/Timer.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <utility>

namespace lcd {
namespace {

using kelvor::test::Legend;
using kelvor::test::PixelsMatch;

// Checks the two bitmaps a display builds its characters from: the cell with all dots unlit and
// the one with all dots lit. Each test sets up a fresh display, changes its colours, dot size,
// shape or borders, and reads the cells back, either pixel by pixel or against a grid of letters.
// CellLegend turns those letters into the display's own colours, so the grid tests check the shape
// while ColorCaseTest checks the colour values. The base class has its services in place before a
// test body creates a display.
class CellsTest : public testsupport::ServicesTest {
protected:
    // 's' the background, 'u' an unlit dot, 'L' a lit dot.
    Legend CellLegend(const TLCDScreen& s) const {
        // The colours are read at the moment of the call, so the legend has to be taken after the
        // last colour setting.
        return {{'s', s.Color()}, {'u', s.UnlitColor()}, {'L', s.LitColor()}};
    }
};

// On, Off and Intensity are set; Lit and Unlit are expected. From 0 upwards the blend goes to the
// lit dots and the unlit ones keep Off; below 0 the two change places.
struct ColorCase {
    const char* Name;
    tk::TColor On, Off;
    std::int8_t Intensity;
    tk::TColor Lit, Unlit;
    // The test framework finds this by argument type and prints the row's name in place of its raw
    // bytes.
    friend void PrintTo(const ColorCase& c, std::ostream* os) { *os << c.Name; }
};

class ColorCaseTest : public CellsTest, public ::testing::WithParamInterface<ColorCase> {};

TEST_P(ColorCaseTest, LitAndUnlitColours) {
    const ColorCase& k = GetParam();
    TLCDScreen screen;
    screen.SetPixelOn(k.On);
    screen.SetPixelOff(k.Off);
    screen.SetIntensity(k.Intensity);
    // These getters are compared before system colours are resolved; the cells hold resolved
    // pixels, hence the conversion in the checks after them.
    EXPECT_EQ(screen.LitColor(), k.Lit);
    EXPECT_EQ(screen.UnlitColor(), k.Unlit);
    // The cells carry the colours, system colours resolved.
    EXPECT_EQ(screen.UnlitCell().At(0, 0), tk::ColorToPixel(k.Unlit));
    EXPECT_EQ(screen.LitCell().At(0, 0), tk::ColorToPixel(k.Lit));
}

const tk::TColor kGrey = 0xAAAAAA;

INSTANTIATE_TEST_SUITE_P(
    Cells, ColorCaseTest,
    ::testing::Values(
        // 170 * 2 / 128 = 2.66 rounds to 3.
        ColorCase{"Initial", tk::clBlack, kGrey, 127, tk::RGB(3, 3, 3), kGrey},
        // -127 * 2 / 128 = -1.98 rounds to -2.
        ColorCase{"LimeOnGreen", tk::clLime, tk::clGreen, 127, tk::RGB(0, 253, 0), tk::clGreen},
        ColorCase{"IntensityOne", tk::clBlack, kGrey, 1, kGrey, kGrey},
        ColorCase{"IntensityMinusOne", tk::clBlack, kGrey, -1, kGrey, kGrey},
        // 170 / 128 = 1.33 rounds to 1; the unlit dots take the blend, the lit ones PixelOff.
        ColorCase{"IntensityMinus128", tk::clBlack, kGrey, -128, kGrey, tk::RGB(1, 1, 1)},
        // k = 64 halves: 64 * 64 / 128 = 32, and blue 3 - 1.5 where -1.5 rounds to -2.
        ColorCase{"HalfAwayFromZero", tk::RGB(0, 0, 3), tk::RGB(64, 192, 0), 65, tk::RGB(32, 96, 1),
                  tk::RGB(64, 192, 0)},
        // Button shadow (128) toward button highlight (255): 127 * 2 / 128 rounds to 2. The unlit colour
        // stays the system colour itself.
        ColorCase{"SystemColours", tk::clBtnShadow, tk::clBtnHighlight, 127, tk::RGB(130, 130, 130),
                  tk::clBtnHighlight},
        ColorCase{"SystemColoursInverted", tk::clBtnShadow, tk::clBtnHighlight, -127, tk::clBtnHighlight,
                  tk::RGB(130, 130, 130)},
        // At Intensity 0 the blend overshoots PixelOff by up to two steps; the channels saturate.
        ColorCase{"SaturatesAtIntensityZero", tk::RGB(0, 255, 100), tk::RGB(255, 0, 100), 0,
                  tk::RGB(255, 0, 100), tk::RGB(255, 0, 100)},
        ColorCase{"OvershootInsideTheRange", tk::RGB(0, 255, 0), tk::RGB(200, 50, 0), 0, tk::RGB(202, 48, 0),
                  tk::RGB(200, 50, 0)}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CellsTest, CellsAreTheDotGridOnTheBackground) {
    TLCDScreen screen;
    screen.SetPixelHeight(1); // dots of 2 by 1 pixels, one pixel apart
    // Five dots of 2 pixels with four gaps make 14; seven dots of 1 pixel with six gaps make 13.
    // There is no gap after the last dot, so spacing between characters is not part of the cell.
    ASSERT_EQ(screen.UnlitCell().Width(), 14);
    ASSERT_EQ(screen.UnlitCell().Height(), 13);
    const char* grid = R"(
        uusuusuusuusuu
        ssssssssssssss
        uusuusuusuusuu
        ssssssssssssss
        uusuusuusuusuu
        ssssssssssssss
        uusuusuusuusuu
        ssssssssssssss
        uusuusuusuusuu
        ssssssssssssss
        uusuusuusuusuu
        ssssssssssssss
        uusuusuusuusuu)";
    EXPECT_TRUE(PixelsMatch(screen.UnlitCell(), grid, CellLegend(screen)));
    // The lit picture is derived from the unlit one, which states that the cells differ in the dot
    // colour and nowhere else.
    std::string lit = grid;
    std::replace(lit.begin(), lit.end(), 'u', 'L');
    EXPECT_TRUE(PixelsMatch(screen.LitCell(), lit, CellLegend(screen)));
}

TEST_F(CellsTest, RoundDotsLeaveTheCornersOfTheirBoxesInBothCells) {
    TLCDScreen screen;
    screen.SetPixelSize(TPixelSize::pix3x3);
    screen.SetPixelShape(TPixelShape::psRound);
    // The area of 7 by 5 pixels holds two dots and the gap between them, then the gap below and
    // the first row of the next dots, so the repeat is checked in both directions.
    EXPECT_TRUE(PixelsMatch(screen.UnlitCell(), "susssus\nuuusuuu\nsusssus\nsssssss\nsusssus",
                            CellLegend(screen), {0, 0, 7, 5}));
    EXPECT_TRUE(PixelsMatch(screen.LitCell(), "sLsssLs\nLLLsLLL\nsLsssLs\nsssssss\nsLsssLs",
                            CellLegend(screen), {0, 0, 7, 5}));
}

// Shaped dots fill their whole 3 by 3 box here, corners included, where round ones leave the
// corners to the background.
TEST_F(CellsTest, ShapedDotsAreSquareInTheCells) {
    TLCDScreen screen;
    screen.SetPixelSize(TPixelSize::pix3x3);
    screen.SetPixelShape(TPixelShape::psShaped);
    EXPECT_TRUE(PixelsMatch(screen.UnlitCell(), "uuusuuu\nuuusuuu\nuuusuuu\nsssssss", CellLegend(screen),
                            {0, 0, 7, 4}));
}

// A dot of one pixel has no corners to leave out, so the three shapes must give the same cell: 5 +
// 4 = 9 wide and 7 + 6 = 13 high.
TEST_F(CellsTest, OnePixelDotsWhateverTheShape) {
    for (const TPixelShape shape : {TPixelShape::psSquare, TPixelShape::psShaped, TPixelShape::psRound}) {
        SCOPED_TRACE(static_cast<int>(shape));
        TLCDScreen screen;
        screen.SetPixelShape(shape);
        screen.SetPixelSize(TPixelSize::pix1x1);
        ASSERT_EQ(screen.UnlitCell().Width(), 9);
        ASSERT_EQ(screen.UnlitCell().Height(), 13);
        EXPECT_TRUE(PixelsMatch(screen.LitCell(), "LsLsLsLsL\nsssssssss\nLsLsLsLsL", CellLegend(screen),
                                {0, 0, 9, 3}));
    }
}

TEST_F(CellsTest, BorderDotsAreOrdinaryDotsOfBothCells) {
    TLCDScreen screen;
    screen.SetPixelSize(TPixelSize::pix1x1);
    screen.SetDotMatrixBorders({TDotMatrixBorder::mbLeft, TDotMatrixBorder::mbRight, TDotMatrixBorder::mbTop,
                                TDotMatrixBorder::mbBottom});
    // Each border side adds one line of dots: 5 + 2 columns and 7 + 2 rows. With the gaps the cell
    // is 7 + 6 = 13 by 9 + 8 = 17 pixels.
    EXPECT_EQ(screen.DotColumns(), 7);
    EXPECT_EQ(screen.DotRows(), 9);
    ASSERT_EQ(screen.UnlitCell().Width(), 13);
    ASSERT_EQ(screen.UnlitCell().Height(), 17);
    // The corners of the grid are dots like any other.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{12, 0}, std::pair{0, 16}, std::pair{12, 16}}) {
        EXPECT_EQ(screen.UnlitCell().At(x, y), tk::ColorToPixel(screen.UnlitColor()));
        EXPECT_EQ(screen.LitCell().At(x, y), tk::ColorToPixel(screen.LitColor()));
    }
}

TEST_F(CellsTest, BackgroundIsASystemColourResolvedInTheCells) {
    TLCDScreen screen;
    screen.SetColor(tk::clBtnShadow);
    EXPECT_EQ(screen.Color(), tk::clBtnShadow);
    // Dots are 2 pixels wide by default, so column 2 of the top row is the first gap and shows the
    // background. The property keeps the system colour, while the cell holds its resolved value.
    EXPECT_EQ(screen.UnlitCell().At(2, 0), tk::RGBToPixel(tk::RGB(128, 128, 128)));
}

// Both cells are rebuilt when the size changes: 20 + 4 = 24 wide and 28 + 6 = 34 high, the gaps
// staying at one pixel.
TEST_F(CellsTest, CellsFollowTheDotSize) {
    TLCDScreen screen;
    screen.SetPixelSize(TPixelSize::pix4x4);
    EXPECT_EQ(screen.UnlitCell().Width(), 5 * 4 + 4);
    EXPECT_EQ(screen.UnlitCell().Height(), 7 * 4 + 6);
    EXPECT_EQ(screen.LitCell().Width(), 24);
    EXPECT_EQ(screen.LitCell().Height(), 34);
}

} // namespace
} // namespace lcd
