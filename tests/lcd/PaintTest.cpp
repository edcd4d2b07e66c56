// SPDX-License-Identifier: MIT
#include "CaseNames.h"
#include "LCDScreenTestAccess.h"
#include "LcdPicture.h"
#include "TestServices.h"
#include "lcd/CharSets.h"
#include "lcd/LCDAnimator.h"
#include "lcd/LCDScreen.h"
#include "tk/FormDescription.h"
#include "tk/Messages.h"
#include "tk/Timer.h"

#include <cstddef>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace lcd {
namespace {

using kelvor::test::CellDots;
using kelvor::test::FaceMatches;
using kelvor::test::Legend;
using kelvor::test::Picture;
using kelvor::test::PixelsMatch;

// Paints a display in memory and compares its surface with what the settings and text should give.
// Small faces are compared as drawn pictures through FaceMatches and PixelsMatch; longer lines are
// described by one token per cell, which ExpectedCell turns into dots and CellsShow compares with
// the dots read back from the surface. In the text, \x0a and \x0b switch inverse on and off, \x0c
// and \x0d do the same for blinking, and the blink phase advances only through StepAnimation. The
// last test paints the same changes on two displays, one keeping its face and one painting whole,
// and expects equal pixels.
class PaintTest : public testsupport::ServicesTest {
protected:
    // Sets BlinkPhase the way the control does it: one animation step with an (empty) script linked.
    static void StepAnimation(TLCDScreen& screen, TLCDAnimator& animator) {
        screen.SetLCDAnimator(&animator);
        // On a new display the first step sets BlinkPhase, which blanks blinking characters, and
        // the next step clears it again. Tests that need the blank phase therefore take one step.
        lcd::TLCDScreenTestAccess::AnimationTick(screen);
    }
};

// What a cell should show, one token per cell: "A" the glyph normally, "~A" the glyph inverse, "_" the empty
// cell, "#" the full cell.
Picture ExpectedCell(const TLCDScreen& s, const std::string& token) {
    // The full cell is built as an inverse blank: a space lights no dot, so inverting it lights
    // them all. For "~A" the tilde gives the inversion and the last character the glyph. Since "_"
    // stands for the blank, the underscore glyph itself cannot be asked for.
    const bool full = token == "#";
    const bool inverse = full || token[0] == '~';
    const auto code = static_cast<std::uint8_t>(token == "_" || full ? ' ' : token.back());
    // A border adds one row or column of dots before the glyph, so the glyph's own position is one
    // less than the cell's. With a top border, cell row 0 asks for glyph row -1, which has no lit
    // dot.
    const int left = s.DotMatrixBorders().Contains(TDotMatrixBorder::mbLeft) ? 1 : 0;
    const int top = s.DotMatrixBorders().Contains(TDotMatrixBorder::mbTop) ? 1 : 0;
    const CharSet& set = CharSetFor(s.DotMatrix());
    Picture rows;
    for (int r = 0; r < s.DotRows(); ++r) {
        std::string row;
        // Unequal works as an exclusive or: in an inverse cell a lit glyph dot gives '.' and an
        // unlit one '#', border dots included.
        for (int c = 0; c < s.DotColumns(); ++c)
            row += GlyphDot(set, code, r - top, c - left) != inverse ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

std::string Join(const Picture& rows) {
    std::string out;
    for (const std::string& row : rows)
        out += "  " + row + "\n";
    return out;
}

// The cells of one display line against their tokens; names the first wrong cell.
::testing::AssertionResult CellsShow(const TLCDScreen& s, int line, const std::vector<std::string>& tokens) {
    // Only the cells that have a token are compared; a list shorter than the display leaves the
    // rest unchecked.
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const Picture expected = ExpectedCell(s, tokens[k]);
        const Picture actual = CellDots(s, line, static_cast<int>(k));
        if (expected != actual)
            return ::testing::AssertionFailure()
                   << "cell " << k << " of line " << line << " should show '" << tokens[k] << "':\n"
                   << Join(expected) << "but shows:\n"
                   << Join(actual) << kelvor::test::WriteActualIfAsked(s.Surface());
    }
    return ::testing::AssertionSuccess();
}

// --- The frame
// -------------------------------------------------------------------------------------------------

struct FrameCase {
    TLCDBorder Style;
    // RightBottom also colours the bottom-left corner and TopLeft the top-right one, so the
    // horizontal edges run the full width.
    tk::TColor RightBottom, TopLeft;
    friend void PrintTo(const FrameCase& c, std::ostream* os) { *os << static_cast<int>(c.Style); }
};

class FrameTest : public PaintTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FrameTest, EdgesAndCorners) {
    const FrameCase& k = GetParam();
    TLCDScreen screen;
    // Background and border colour differ, so the cases can tell a frame in the border colour
    // (bsSingle) from no frame at all, where the edge shows the background (bsNone).
    screen.SetColor(tk::clNavy);
    screen.SetBorderColor(tk::clRed);
    screen.SetBorderStyle(k.Style);
    screen.Paint();
    // Read after Paint, which may still change the size.
    const int w = screen.Width();
    const int h = screen.Height();
    const tk::TBitmap& face = screen.Surface();
    const tk::Pixel first = tk::ColorToPixel(k.RightBottom);
    const tk::Pixel second = tk::ColorToPixel(k.TopLeft);
    EXPECT_EQ(face.At(0, 0), second) << "top-left";
    EXPECT_EQ(face.At(w - 1, 0), second) << "top-right";
    EXPECT_EQ(face.At(0, h - 1), first) << "bottom-left";
    EXPECT_EQ(face.At(w - 1, h - 1), first) << "bottom-right";
    // Runs from 1 to w - 2, because the corners are checked above. The assertion stops at the
    // first wrong pixel instead of reporting the whole edge.
    for (int x = 1; x < w - 1; ++x) {
        ASSERT_EQ(face.At(x, 0), second) << "top at " << x;
        ASSERT_EQ(face.At(x, h - 1), first) << "bottom at " << x;
    }
    for (int y = 1; y < h - 1; ++y) {
        ASSERT_EQ(face.At(0, y), second) << "left at " << y;
        ASSERT_EQ(face.At(w - 1, y), first) << "right at " << y;
    }
    // The first pixel inside already has the background colour, so the frame is one pixel thick.
    EXPECT_EQ(face.At(1, 1), tk::ColorToPixel(tk::clNavy)) << "inside the frame";
}

// Raised and lowered frames use the same two colours with the sides swapped: light falls on the
// top and left of a raised one.
INSTANTIATE_TEST_SUITE_P(
    Paint, FrameTest,
    ::testing::Values(FrameCase{TLCDBorder::bsRaised, tk::clBtnShadow, tk::clBtnHighlight},
                      FrameCase{TLCDBorder::bsLowered, tk::clBtnHighlight, tk::clBtnShadow},
                      FrameCase{TLCDBorder::bsSingle, tk::clRed, tk::clRed},
                      FrameCase{TLCDBorder::bsNone, tk::clNavy, tk::clNavy}),
    [](const ::testing::TestParamInfo<FrameCase>& info) {
        return testsupport::CaseName("style", static_cast<int>(info.param.Style));
    });

// --- Whole faces
// -----------------------------------------------------------------------------------------------

TEST_F(PaintTest, DigitsAndColon) {
    TLCDScreen screen;
    // The picture below has one character per dot and one group per cell, here three cells of 5 by
    // 7 dots.
    screen.SetNoOfChars(3);
    screen.Lines().Add("1:0");
    EXPECT_TRUE(FaceMatches(screen, R"(
        ..#.. ..... .###.
        .##.. .##.. #...#
        ..#.. .##.. #..##
        ..#.. ..... #.#.#
        ..#.. .##.. ##..#
        ..#.. .##.. #...#
        .###. ..... .###.)"));
}

TEST_F(PaintTest, GlyphsStandInsideTheBorderDots) {
    TLCDScreen screen;
    // The two borders make each cell 6 by 8 dots instead of 5 by 7.
    screen.SetDotMatrixBorders({TDotMatrixBorder::mbTop, TDotMatrixBorder::mbLeft});
    screen.SetSpecialEffects({TSpecialEffect::spInverse});
    screen.SetNoOfChars(2);
    // Gives one normal and one inverse "1". The literal is split because a hex escape takes in the
    // hex digits that follow: "\x0b1" would be a single escape and not the code and a digit.
    screen.Lines().Add("\x0b"
                       "1\x0a"
                       "1");
    EXPECT_TRUE(FaceMatches(screen, R"(
        ...... ######
        ...#.. ###.##
        ..##.. ##..##
        ...#.. ###.##
        ...#.. ###.##
        ...#.. ###.##
        ...#.. ###.##
        ..###. ##...#)"));
}

TEST_F(PaintTest, MissingLinesAndPositionsShowEmptyCells) {
    TLCDScreen screen;
    screen.SetNoOfChars(3);
    screen.Lines().Add("7");
    screen.SetNoOfLines(2); // no animation: DisplayLines keeps its one line of 3
    // Adds a fourth position after the line was padded to three, so the picture has both a row and
    // a column without text behind them.
    screen.SetNoOfChars(4);
    EXPECT_EQ(screen.DisplayLines().Count(), 1);
    EXPECT_TRUE(FaceMatches(screen, R"(
        ##### ..... ..... .....
        ....# ..... ..... .....
        ...#. ..... ..... .....
        ..#.. ..... ..... .....
        .#... ..... ..... .....
        .#... ..... ..... .....
        .#... ..... ..... .....

        ..... ..... ..... .....
        ..... ..... ..... .....
        ..... ..... ..... .....
        ..... ..... ..... .....
        ..... ..... ..... .....
        ..... ..... ..... .....
        ..... ..... ..... .....)"));
}

// Under pix1x1 every dot is one pixel, round or not.
TEST_F(PaintTest, OnePixelDots) {
    TLCDScreen screen;
    screen.SetColor(tk::clNavy);
    screen.SetPixelShape(TPixelShape::psRound);
    screen.SetPixelSize(TPixelSize::pix1x1);
    screen.SetNoOfChars(1);
    screen.Lines().Add("1");
    // The background needs its own letter because it shows in the one-pixel gaps between dots. The
    // region runs from 4 up to but not including 13 and 17: five dots with four gaps are 9 pixels
    // wide, and seven dots with six gaps are 13 high.
    const Legend legend{{'s', tk::clNavy}, {'.', screen.UnlitColor()}, {'#', screen.LitColor()}};
    EXPECT_TRUE(PixelsMatch(screen.Surface(), R"(
        .s.s#s.s.
        sssssssss
        .s#s#s.s.
        sssssssss
        .s.s#s.s.
        sssssssss
        .s.s#s.s.
        sssssssss
        .s.s#s.s.
        sssssssss
        .s.s#s.s.
        sssssssss
        .s#s#s#s.)",
                            legend, {4, 4, 13, 17}));
}

// psShaped: square unlit dots, round lit glyph dots; the corners of a lit dot's box keep the unlit square.
TEST_F(PaintTest, ShapedDotsAreRoundOnlyInTheGlyph) {
    TLCDScreen screen;
    // Three pixels is enough for a round dot to differ from a square one. The compared region is
    // 11 pixels wide, for three dots and two gaps (3 + 1 + 3 + 1 + 3), and one dot high.
    screen.SetPixelSize(TPixelSize::pix3x3);
    screen.SetPixelShape(TPixelShape::psShaped);
    screen.SetNoOfChars(1);
    screen.Lines().Add("1"); // row 0 lights only the middle dot
    const Legend legend{{'s', screen.Color()}, {'u', screen.UnlitColor()}, {'L', screen.LitColor()}};
    EXPECT_TRUE(PixelsMatch(screen.Surface(), R"(
        uuusuuusuLu
        uuusuuusLLL
        uuusuuusuLu)",
                            legend, {4, 4, 15, 7}));
}

TEST_F(PaintTest, RoundDotsThroughout) {
    TLCDScreen screen;
    screen.SetPixelSize(TPixelSize::pix3x3);
    screen.SetPixelShape(TPixelShape::psRound);
    screen.SetNoOfChars(1);
    screen.Lines().Add("1");
    // Here the corners of lit and unlit dots alike show the background, where psShaped has the
    // unlit colour in the corners of a lit dot.
    const Legend legend{{'s', screen.Color()}, {'u', screen.UnlitColor()}, {'L', screen.LitColor()}};
    EXPECT_TRUE(
        PixelsMatch(screen.Surface(), "susssusssLs\nuuusuuusLLL\nsusssusssLs", legend, {4, 4, 15, 7}));
}

// --- Attributes
// ------------------------------------------------------------------------------------------------

struct AttributeCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores, and must be different in each case.
    const char* Name;
    TSpecialEffects Effects;
    // True takes one animation step before the check, which is the phase that blanks blinking
    // characters.
    bool BlinkPhase;
    std::string Line;
    // One token for each of the eight cells, so the cells after the end of the text are checked as
    // well.
    std::vector<std::string> Cells;
    friend void PrintTo(const AttributeCase& c, std::ostream* os) { *os << c.Name; }
};

class AttributeTest : public PaintTest, public ::testing::WithParamInterface<AttributeCase> {};

TEST_P(AttributeTest, CellsOfTheLine) {
    const AttributeCase& k = GetParam();
    TLCDScreen screen;
    TLCDAnimator animator;
    screen.SetNoOfChars(8);
    screen.SetSpecialEffects(k.Effects);
    screen.Lines().Add(k.Line);
    if (k.BlinkPhase) {
        StepAnimation(screen, animator);
        // Confirms the phase first, so that a wrong phase is not taken for a wrong drawing of the
        // cells.
        ASSERT_TRUE(screen.BlinkPhase());
    }
    EXPECT_TRUE(CellsShow(screen, 0, k.Cells));
}

const TSpecialEffects kInverse{TSpecialEffect::spInverse};
const TSpecialEffects kBlink{TSpecialEffect::spBlinking};
const TSpecialEffects kNone{};

// Where a line starts depends on its codes. If an off-code comes first, or an on-code has no
// off-code, the attribute holds from the first cell: "AB\x0b" "CD\x0a" "EF" shows AB inverse, CD
// normal and EF inverse. If the on-code comes first and an off-code follows, the line starts
// without it: in "A\x0c" "B\x0d" "C" only B blinks. Control codes take no cell, and a code whose
// effect is not set changes nothing. The cells after the text follow the state at its end.
INSTANTIATE_TEST_SUITE_P(
    Paint, AttributeTest,
    ::testing::Values(
        // An on-code without an off-code shows the attribute from the start, to the end of the line.
        AttributeCase{"InverseToTheEnd",
                      kInverse,
                      false,
                      "AB\x0a"
                      "CD",
                      {"~A", "~B", "~C", "~D", "#", "#", "#", "#"}},
        AttributeCase{"CodesWithoutTheEffect",
                      kNone,
                      false,
                      "AB\x0a"
                      "CD",
                      {"A", "B", "C", "D", "_", "_", "_", "_"}},
        AttributeCase{"InverseOffBeforeOn",
                      kInverse,
                      false,
                      "AB\x0b"
                      "CD\x0a"
                      "EF",
                      {"~A", "~B", "C", "D", "~E", "~F", "#", "#"}},
        AttributeCase{"InverseOffFirst",
                      kInverse,
                      false,
                      "\x0b"
                      "AB\x0a"
                      "CD",
                      {"A", "B", "~C", "~D", "#", "#", "#", "#"}},
        AttributeCase{"BlinkingBlankedOut",
                      kBlink,
                      true,
                      "A\x0c"
                      "B\x0d"
                      "C",
                      {"A", "_", "C", "_", "_", "_", "_", "_"}},
        AttributeCase{"BlinkingShownInTheOtherPhase",
                      kBlink,
                      false,
                      "A\x0c"
                      "B\x0d"
                      "C",
                      {"A", "B", "C", "_", "_", "_", "_", "_"}},
        AttributeCase{"BlinkOffBeforeOn",
                      kBlink,
                      true,
                      "AB\x0d"
                      "CD\x0c"
                      "EF",
                      {"_", "_", "C", "D", "_", "_", "_", "_"}},
        AttributeCase{"BlinkCodesWithoutTheEffect",
                      kInverse,
                      true,
                      "A\x0c"
                      "B\x0d"
                      "C",
                      {"A", "B", "C", "_", "_", "_", "_", "_"}},
        AttributeCase{"BlinkingInverse",
                      TSpecialEffects{TSpecialEffect::spBlinking, TSpecialEffect::spInverse},
                      true,
                      "\x0a"
                      "A\x0c"
                      "B\x0d"
                      "C",
                      {"~A", "#", "~C", "#", "#", "#", "#", "#"}},
        AttributeCase{"CodesWithoutEffectTakeNoCell",
                      kNone,
                      false,
                      "\x0e"
                      "A\x14\x0f"
                      "B\x10\x11\x12\x13",
                      {"A", "B", "_", "_", "_", "_", "_", "_"}},
        AttributeCase{
            "FullAndEmptyCells", kNone, false, "\xff \xff", {"#", "_", "#", "_", "_", "_", "_", "_"}},
        AttributeCase{"FullAndEmptyCellsInverse",
                      kInverse,
                      false,
                      "\xff\x0a \xff\x0b ",
                      {"#", "#", "#", "_", "_", "_", "_", "_"}},
        // Codes without a glyph in the set show the base cell alone.
        AttributeCase{"NoGlyph",
                      kNone,
                      false,
                      std::string("\x05\x15") + '\0' + "A",
                      {"_", "_", "_", "A", "_", "_", "_", "_"}},
        AttributeCase{"NoGlyphInverse",
                      kInverse,
                      false,
                      std::string("\x0a\x05\x1f"),
                      {"#", "#", "#", "#", "#", "#", "#", "#"}},
        AttributeCase{
            "LongerThanTheDisplay", kNone, false, "ABCDEFGHIJ", {"A", "B", "C", "D", "E", "F", "G", "H"}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PaintTest, CodesBeyondTheSmallerSetsShowTheBaseCell) {
    for (const TDotMatrix matrix : {TDotMatrix::mat7x9, TDotMatrix::mat9x12}) {
        SCOPED_TRACE(static_cast<int>(matrix));
        TLCDScreen screen;
        screen.SetDotMatrix(matrix);
        screen.SetNoOfChars(3);
        // The two codes have no glyph in these sets but still take a cell each, so the A stays at
        // the third position. The literal is split because A is a hex digit and would join the
        // escape before it.
        screen.Lines().Add("\x7f\xc8"
                           "A");
        EXPECT_TRUE(CellsShow(screen, 0, {"_", "_", "A"}));
    }
}

// While an info-panel sweep runs, blinking characters are shown whatever the phase.
TEST_F(PaintTest, BlinkingShownDuringASweep) {
    TLCDScreen screen;
    TLCDAnimator animator;
    // The script must be in place before the step, since that step executes the command which
    // starts the sweep.
    animator.Code().Add("[infopanelon(0);]");
    screen.SetSpecialEffects(kBlink);
    screen.SetNoOfChars(4);
    // The on-code has no off-code, so the whole line blinks and would be blank in this phase
    // without the sweep.
    screen.Lines().Add("A\x0c"
                       "BC");
    StepAnimation(screen, animator); // the first sweep step blanks position 1
    ASSERT_TRUE(screen.BlinkPhase());
    // A column other than 0 shows that the sweep is under way; otherwise the check below would
    // test ordinary blinking.
    ASSERT_NE(screen.InfoPanelColumn(), 0);
    // The first cell is blank because of the sweep and the last because the text ends, while B and
    // C are shown in spite of the phase.
    EXPECT_TRUE(CellsShow(screen, 0, {"_", "B", "C", "_"}));
}

// Inverse stays in force over the cells beyond the end of the line.
TEST_F(PaintTest, InverseReachesPastTheEndOfTheLine) {
    TLCDScreen screen;
    screen.SetSpecialEffects(kInverse);
    screen.SetNoOfChars(3);
    screen.Lines().Add("A\x0a"
                       "B"); // padded to 4 characters
    // Widening the display does not pad the line again, so the last cells lie past the end of the
    // stored text and still have to come out inverse.
    screen.SetNoOfChars(6);
    EXPECT_TRUE(CellsShow(screen, 0, {"~A", "~B", "#", "#", "#", "#"}));
}

TEST_F(PaintTest, AttributesDoNotCarryToTheNextLine) {
    TLCDScreen screen;
    screen.SetSpecialEffects(kInverse);
    screen.SetNoOfChars(2);
    screen.SetNoOfLines(2);
    // The first line turns inverse on and has no off-code, so its padding is full as well. The
    // second line has no code and must start normal, whatever state the first one ended in.
    screen.Lines().Assign({"\x0a"
                           "A",
                           "B"});
    EXPECT_TRUE(CellsShow(screen, 0, {"~A", "#"}));
    EXPECT_TRUE(CellsShow(screen, 1, {"B", "_"}));
}

// --- The whole control
// -----------------------------------------------------------------------------------------

TEST_F(PaintTest, DisabledShowsBackgroundAndFrameOnly) {
    TLCDScreen screen;
    screen.SetColor(tk::clNavy);
    // Full cells light each of their dots, so a cell drawn by mistake would show up in the loop
    // below.
    screen.Lines().Add("\xff\xff\xff");
    screen.SetEnabled(false);
    // Called directly, as a change of the enabled state may leave the repaint to the host.
    screen.Paint();
    const tk::Pixel background = tk::ColorToPixel(tk::clNavy);
    for (int y = 1; y < screen.Height() - 1; ++y)
        for (int x = 1; x < screen.Width() - 1; ++x)
            ASSERT_EQ(screen.Surface().At(x, y), background) << x << "," << y;
    // The frame is still drawn: this is the colour that the cases of FrameTest give to the
    // top-left corner of a lowered frame.
    EXPECT_EQ(screen.Surface().At(0, 0), tk::ColorToPixel(tk::clBtnShadow));
}

TEST_F(PaintTest, InvisibleDrawsNothingAndKeepsItsSize) {
    TLCDScreen screen;
    screen.SetVisible(false);
    // The new width is not one the character count would give, so a size worked out anew from the
    // counts would be noticed.
    screen.SetWidth(300);
    // Paints the surface red through the canvas as a marker; whatever the display drew afterwards
    // would replace some of it.
    screen.Canvas().Brush.Color = tk::clRed;
    screen.Canvas().FillRect({0, 0, 300, 28});
    screen.Lines().Add("ABC"); // repaints
    screen.Paint();
    EXPECT_EQ(screen.Width(), 300);
    // 157 is the width for ten characters: 9 gaps, 6, ten cells of 14 pixels, and 2. It stays
    // apart from the 300 just set, as a hidden display does not take up the new size.
    EXPECT_EQ(screen.LastWidth(), 157);
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 300; ++x)
            ASSERT_EQ(screen.Surface().At(x, y), tk::ColorToPixel(tk::clRed)) << x << "," << y;
}

TEST_F(PaintTest, PaintTakesTheSizeFromTheCountsFirst) {
    TLCDScreen screen;
    // The bounds give room for 19 characters exactly: 18 gaps + 6 + 19 cells of 14 pixels + 2 =
    // 292. Painting therefore finds the count from the width and leaves the size as it was.
    screen.SetBounds(0, 0, 292, 28);
    screen.Paint();
    EXPECT_EQ(screen.NoOfChars(), 19);
    EXPECT_EQ(screen.Surface().Width(), 292);
    EXPECT_EQ(screen.Surface().Height(), 28);
}

// With NoOfChars 255 and control codes among the characters, exactly 255 cells are drawn.
TEST_F(PaintTest, FullWidthLineWithControlCodes) {
    TLCDScreen screen;
    screen.SetPixelSize(TPixelSize::pix1x1);
    screen.SetNoOfChars(255);
    std::string line;
    std::vector<std::string> cells;
    // Builds 300 characters for 255 cells, so the line also runs past the end of the display.
    for (int k = 0; k < 300; ++k) {
        // Puts a code before each seventh character. As k % 7 is 0 here, the code is always 14
        // (\x0e), which takes up no cell, so the expected cells list only the letters.
        if (k % 7 == 0)
            line += static_cast<char>(14 + k % 7); // codes without effect
        const char c = static_cast<char>('A' + k % 26);
        line += c;
        // Expected cells stop at the 255 that the display has; the remaining characters must not
        // be drawn.
        if (k < 255)
            cells.emplace_back(1, c);
    }
    screen.Lines().Add(line);
    // 254 gaps between characters, 255 cells of 9 pixels (five one-pixel dots and four gaps), and
    // 6 + 2 for the edges: 2557 in all.
    EXPECT_EQ(screen.Width(), 254 + 6 + 255 * 9 + 2);
    EXPECT_TRUE(CellsShow(screen, 0, cells));
}

// Text beyond the 8-bit model: a line longer than 255 characters and more than 255 lines.
TEST_F(PaintTest, TextBeyondTheEightBitModel) {
    TLCDScreen screen;
    screen.SetSpecialEffects(kInverse);
    screen.SetNoOfChars(3);
    screen.SetNoOfLines(2);
    std::vector<std::string> lines(300, std::string(400, 'X'));
    // The code stands at index 280 and has no off-code, so it makes the line inverse from its
    // first cell. A search that stopped at 255 characters would miss it and show the A's normal.
    lines[0] = std::string(280, 'A') + '\x0a' + std::string(100, 'B'); // on-code beyond position 255
    // The codes take no cells, so C, D and E are the first three to be shown although they start
    // at index 300.
    lines[1] = std::string(300, '\x0b') + "CDE";                       // 300 control codes before the text
    tk::TStringList list(lines);
    screen.SetLines(list);
    // The display keeps the 300 lines although only two of them are visible.
    EXPECT_EQ(screen.DisplayLines().Count(), 300);
    EXPECT_TRUE(CellsShow(screen, 0, {"~A", "~A", "~A"}));
    EXPECT_TRUE(CellsShow(screen, 1, {"C", "D", "E"}));
}

TEST_F(PaintTest, ClockFace) {
    TLCDScreen screen;
    // Makes room for 19 characters, the length of the time below: 5 + 1 + 6 + 1 + 6.
    screen.SetBounds(0, 0, 292, 28);
    screen.SetColor(tk::clBlack);
    screen.SetPixelOn(tk::clLime);
    screen.SetPixelOff(tk::clGreen);
    screen.Lines().Add("01101:000101:001001");
    ASSERT_EQ(screen.NoOfChars(), 19);
    ASSERT_EQ(screen.Width(), 292);
    std::vector<std::string> cells;
    for (const char c : std::string("01101:000101:001001"))
        cells.emplace_back(1, c);
    EXPECT_TRUE(CellsShow(screen, 0, cells));
    // The dots begin at pixel 4, and the first dot of a 0 is an unlit corner, so this pixel has
    // the PixelOff colour.
    EXPECT_EQ(screen.Surface().At(4, 4), tk::RGBToPixel(tk::RGB(0, 128, 0))) << "an unlit dot";
    EXPECT_EQ(screen.Surface().At(3, 3), tk::RGBToPixel(tk::clBlack)) << "the margin";
}

// A glyph drawn from the prepared cells is the same picture however often it is drawn.
TEST_F(PaintTest, RepaintsAreIdentical) {
    TLCDScreen screen;
    screen.SetSpecialEffects(kInverse);
    screen.Lines().Add("AB\x0a"
                       "AB");
    // A copy, not a reference, because the repaints below write to the same surface.
    const std::vector<tk::Pixel> first = screen.Surface().Pixels();
    screen.Paint();
    EXPECT_EQ(screen.Surface().Pixels(), first);
    // The shape goes to round and back, so the cells are prepared anew and must come out with the
    // same pixels as before.
    screen.SetPixelShape(TPixelShape::psRound); // rebuilds the cells
    screen.SetPixelShape(TPixelShape::psSquare);
    EXPECT_EQ(screen.Surface().Pixels(), first);
}

// The face is kept between paints and only changed cells are copied again: after every kind of change the
// picture is the one a paint of the whole face gives.
TEST_F(PaintTest, KeptFaceShowsWhatAWholePaintShows) {
    const TSpecialEffects blinkAndInverse{TSpecialEffect::spBlinking, TSpecialEffect::spInverse};
    // What a run of the steps works with: each run has its own.
    struct Context {
        // The animator belongs to the run, as its state moves on with each step and must not carry
        // over from one display to the other.
        TLCDAnimator Animator;
        tk::TCanvas* HeldCanvas = nullptr;
    };
    // What names the change in the failure message; Change makes it on the display it is given.
    struct Step {
        const char* What;
        std::function<void(TLCDScreen&, Context&)> Change;
    };
    const std::vector<Step> steps = {
        {"a first line",
         [](TLCDScreen& s, Context&) {
             s.Lines().Add("12:34:56");
         }},
        {"cleared",
         [](TLCDScreen& s, Context&) {
             s.Lines().Clear();
         }},
        // Nearer the line before the clear than the blank face: the cell it leaves blank still shows that
        // line's digit on the face that the paint returns to.
        {"a line one character shorter than the one cleared",
         [](TLCDScreen& s, Context&) {
             s.Lines().Add("12:34:5");
         }},
        // A clock's seconds: cleared and written again, each paint returning to an earlier face.
        {"cleared again",
         [](TLCDScreen& s, Context&) {
             s.Lines().Clear();
         }},
        {"the next second",
         [](TLCDScreen& s, Context&) {
             s.Lines().Add("12:34:57");
         }},
        {"a new minute, cleared and written",
         [](TLCDScreen& s, Context&) {
             s.Lines().Clear();
             s.Lines().Add("12:35:00");
         }},
        {"a longer line",
         [](TLCDScreen& s, Context&) {
             // Twelve characters, so the face has to follow a line that is longer than those
             // before it.
             s.Lines().Put(0, "1234567890AB");
         }},
        {"a second line",
         [](TLCDScreen& s, Context&) {
             s.SetNoOfLines(2);
             s.Lines().Add("xy");
         }},
        {"inverse text",
         [](TLCDScreen& s, Context&) {
             s.SetSpecialEffects(kInverse);
             // The literal can stay in one piece here, since y is not a hex digit.
             s.Lines().Put(1, "x\x0ay");
         }},
        {"scrolled sideways",
         [](TLCDScreen& s, Context&) {
             TLCDScreenTestAccess::HorzScroll(s, 1);
         }},
        {"scrolled up",
         [](TLCDScreen& s, Context&) {
             TLCDScreenTestAccess::VertScroll(s, 1);
         }},
        {"blinking, blank phase",
         [&](TLCDScreen& s, Context& c) {
             // Sets both effects, so blanked characters are also checked in inverse cells. The
             // first on-code without an off-code makes the whole line blink.
             s.SetSpecialEffects(blinkAndInverse);
             s.Lines().Put(0, "a\x0c"
                              "b\x0a"
                              "cd");
             StepAnimation(s, c.Animator);
         }},
        {"blinking, shown phase",
         [&](TLCDScreen& s, Context& c) {
             StepAnimation(s, c.Animator);
         }},
        {"blinking, blank phase again",
         [&](TLCDScreen& s, Context& c) {
             StepAnimation(s, c.Animator);
         }},
        {"blinking, a cell changed in the shown phase",
         [&](TLCDScreen& s, Context& c) {
             // Replaces the d by an e before the phase changes, so the face drawn earlier for the
             // coming phase no longer fits this one cell.
             s.Lines().Put(0, "a\x0c"
                              "b\x0a"
                              "ce");
             StepAnimation(s, c.Animator);
         }},
        {"background",
         [](TLCDScreen& s, Context&) {
             s.SetColor(tk::clNavy);
         }},
        {"lit colour",
         [](TLCDScreen& s, Context&) {
             s.SetPixelOn(tk::clYellow);
         }},
        {"raised frame",
         [](TLCDScreen& s, Context&) {
             s.SetBorderStyle(TLCDBorder::bsRaised);
         }},
        {"frame colour",
         [](TLCDScreen& s, Context&) {
             s.SetBorderStyle(TLCDBorder::bsSingle);
             s.SetBorderColor(tk::clRed);
         }},
        {"no frame",
         [](TLCDScreen& s, Context&) {
             s.SetBorderStyle(TLCDBorder::bsNone);
         }},
        {"disabled",
         [](TLCDScreen& s, Context&) {
             s.SetEnabled(false);
             s.Paint();
         }},
        {"enabled again",
         [](TLCDScreen& s, Context&) {
             s.SetEnabled(true);
             s.Paint();
         }},
        {"fewer characters",
         [](TLCDScreen& s, Context&) {
             s.SetNoOfChars(6);
         }},
        {"larger matrix",
         [](TLCDScreen& s, Context&) {
             s.SetDotMatrix(TDotMatrix::mat7x9);
         }},
        {"one-pixel dots",
         [](TLCDScreen& s, Context&) {
             s.SetPixelSize(TPixelSize::pix1x1);
         }},
        {"spacing",
         [](TLCDScreen& s, Context&) {
             s.SetCharSpacing(3);
             s.SetLineSpacing(2);
         }},
        // What someone else draws on the surface goes with the next paint, as a whole paint replaces it.
        {"drawn on through the canvas",
         [](TLCDScreen& s, Context&) {
             // Takes the canvas afresh and covers the entire face, so cells whose text did not
             // change have to be drawn again too.
             tk::TCanvas& canvas = s.Canvas();
             canvas.Brush.Color = tk::clRed;
             canvas.FillRect({0, 0, s.Width(), s.Height()});
             s.Lines().Put(0, "1234567890AC");
         }},
        {"drawn on through a canvas kept from before, text unchanged",
         [](TLCDScreen& s, Context& c) {
             // Draws through the pointer taken before the first step, without a new call to
             // Canvas. The two pixels lie near opposite corners and the line put back equals the
             // one there, so a comparison of the texts alone finds no change to paint.
             c.HeldCanvas->SetPixel(3, 3, tk::clLime);
             c.HeldCanvas->SetPixel(s.Width() - 4, s.Height() - 4, tk::clLime);
             s.Lines().Put(0, "1234567890AC");
         }},
        {"same text again",
         [](TLCDScreen& s, Context&) {
             s.Lines().Assign(std::vector<std::string>{"1234567890AB", "x\x0ay"});
         }},
    };
    // The same steps on two displays: one keeps its faces throughout, the other paints whole after each step.
    const auto run = [&steps](bool whole) {
        // Declared before the display, so it is destroyed after it and the linked animator
        // outlives the display.
        Context context;
        TLCDScreen screen;
        screen.SetLCDAnimator(&context.Animator);
        // Fetched once before the first step, for the later step that draws on a canvas kept from
        // before.
        context.HeldCanvas = &screen.Canvas();
        std::vector<std::vector<tk::Pixel>> faces;
        for (const Step& step : steps) {
            step.Change(screen, context);
            // Some changes leave the repaint to the host or to the next animation step.
            if (whole)
                TLCDScreenTestAccess::PaintWhole(screen);
            else
                screen.Paint();
            // Stores a copy of the pixels after each step, as the next one draws over the same
            // surface.
            faces.push_back(screen.Surface().Pixels());
        }
        return faces;
    };
    const std::vector<std::vector<tk::Pixel>> kept = run(false);
    const std::vector<std::vector<tk::Pixel>> whole = run(true);
    // The loop below indexes both results by step, so the counts must match first.
    ASSERT_EQ(kept.size(), steps.size());
    ASSERT_EQ(whole.size(), steps.size());
    // Compares with == inside EXPECT_TRUE so that a failure names the step instead of printing two
    // whole faces of pixels.
    for (std::size_t i = 0; i < steps.size(); ++i)
        EXPECT_TRUE(kept[i] == whole[i]) << "after " << steps[i].What;
}

} // namespace
} // namespace lcd
