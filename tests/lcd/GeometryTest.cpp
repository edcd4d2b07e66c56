// SPDX-License-Identifier: MIT
#include "LCDScreenTestAccess.h"
#include "TestServices.h"
#include "lcd/LCDScreen.h"
#include "tk/Exception.h"
#include "tk/Messages.h"
#include "tk/Timer.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace lcd {
namespace {

// Checks how the display derives its size from its character and line counts, and the counts from
// a size imposed from outside. Setters work from counts to size; a changed size is turned into
// whole cells at the next geometry update and then snapped to fit them. A width is the cells, the
// gaps between them, the border space and 2 fixed pixels: initially 10 * 14 + 9 + 6 + 2 = 157. The
// picture has a size limit of its own, which matters only once a picture is made.
class GeometryTest : public testsupport::ServicesTest {};

// The change to apply to a fresh display and the counts, outer size and cell size it must lead to.
struct GeometryCase {
    const char* Name;
    std::function<void(TLCDScreen&)> Change;
    int Chars, Lines, Width, Height, CellWidth, CellHeight;
    friend void PrintTo(const GeometryCase& c, std::ostream* os) { *os << c.Name; }
};

// An outside resize as a designer or a stored form size makes it, followed by the next geometry update.
auto Resize(int width, int height) {
    // Captures by value, since the returned function runs long after the two parameters are gone.
    return [=](TLCDScreen& s) {
        // Sets the size only. The counts follow in the update below, which finds the size changed.
        s.SetBounds(s.Left(), s.Top(), width, height);
        lcd::TLCDScreenTestAccess::UpdateGeometry(s);
    };
}

// The smallest cells and no gaps, so that more than 255 of them fit into a modest size.
void TightFiveBySeven(TLCDScreen& s) {
    s.SetPixelSize(TPixelSize::pix1x1);
    s.SetPixelSpacing(0);
    s.SetCharSpacing(0);
    s.SetLineSpacing(0);
    s.SetBorderSpace(0);
}

class GeometryCaseTest : public GeometryTest, public ::testing::WithParamInterface<GeometryCase> {};

// The recorded last size has to agree with the snapped one, and no message box may have been shown
// on the way.
TEST_P(GeometryCaseTest, CountsAndSizes) {
    const GeometryCase& k = GetParam();
    TLCDScreen screen;
    k.Change(screen);
    EXPECT_EQ(screen.NoOfChars(), k.Chars);
    EXPECT_EQ(screen.NoOfLines(), k.Lines);
    EXPECT_EQ(screen.Width(), k.Width);
    EXPECT_EQ(screen.Height(), k.Height);
    EXPECT_EQ(screen.CellWidth(), k.CellWidth);
    EXPECT_EQ(screen.CellHeight(), k.CellHeight);
    EXPECT_EQ(screen.LastWidth(), screen.Width());
    EXPECT_EQ(screen.LastHeight(), screen.Height());
    EXPECT_TRUE(messages.Boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Geometry, GeometryCaseTest,
    ::testing::Values(
        GeometryCase{"Initial", [](TLCDScreen&) {}, 10, 1, 157, 28, 14, 20},
        GeometryCase{"StoredClockSize", Resize(292, 28), 19, 1, 292, 28, 14, 20},
        GeometryCase{"TwoShortSnapsBack",
                     [](TLCDScreen& s) {
                         Resize(292, 28)(s);
                         // 19 cells fill 292 pixels. Two short of that still counts as 19 and
                         // snaps back, while three short, in the next case, drops to 18 cells and
                         // 277 pixels.
                         Resize(290, 28)(s);
                     },
                     19, 1, 292, 28, 14, 20},
        GeometryCase{"ThreeShortLosesACell",
                     [](TLCDScreen& s) {
                         Resize(292, 28)(s);
                         Resize(289, 28)(s);
                     },
                     18, 1, 277, 28, 14, 20},
        GeometryCase{"TallerHoldsTwoLines", Resize(157, 49), 10, 2, 157, 49, 14, 20},
        GeometryCase{"TinyGrowsToOneCell", Resize(5, 5), 1, 1, 22, 28, 14, 20},
        GeometryCase{"DotsTouching", [](TLCDScreen& s) { s.SetPixelSpacing(0); }, 10, 1, 117, 22, 10, 14},
        GeometryCase{"BorderedNineByTwelve",
                     [](TLCDScreen& s) {
                         s.SetDotMatrix(TDotMatrix::mat9x12);
                         // The left and top borders add a column and a row: 10 dots of 3 pixels
                         // with 9 gaps make 39, and 13 dots with 12 gaps make 51.
                         s.SetDotMatrixBorders({TDotMatrixBorder::mbLeft, TDotMatrixBorder::mbTop});
                         s.SetPixelSize(TPixelSize::pix3x3);
                     },
                     10, 1, 9 + 6 + 10 * 39 + 2, 59, 39, 51},
        GeometryCase{"OneLineIgnoresLineSpacing", [](TLCDScreen& s) { s.SetLineSpacing(9); }, 10, 1, 157, 28,
                     14, 20},
        GeometryCase{"LineSpacingBetweenLines",
                     [](TLCDScreen& s) {
                         s.SetNoOfLines(2);
                         // Spacing lies only between lines, so two lines add it once: 2 * 20 + 3 +
                         // 6 + 2 = 51. A single line has none, as the case before shows.
                         s.SetLineSpacing(3);
                     },
                     10, 2, 157, 51, 14, 20},
        GeometryCase{"CharsSetterResizes", [](TLCDScreen& s) { s.SetNoOfChars(19); }, 19, 1, 292, 28, 14, 20},
        // Counts from a size that would hold more than 255 cells or lines are held at 255.
        GeometryCase{"TooManyCharsClamped",
                     [](TLCDScreen& s) {
                         TightFiveBySeven(s);
                         // With cells 5 pixels wide and no gaps, 1300 pixels would hold more than
                         // 255, so the width snaps down to 255 * 5 + 2 = 1277.
                         Resize(1300, 9)(s);
                     },
                     255, 1, 255 * 5 + 2, 9, 5, 7},
        GeometryCase{"TooManyLinesClamped",
                     [](TLCDScreen& s) {
                         TightFiveBySeven(s);
                         Resize(7, 1800)(s);
                     },
                     1, 255, 7, 255 * 7 + 2, 5, 7}),
    [](const auto& info) { return std::string(info.param.Name); });

// A cell is its dots at 2 pixels each plus one pixel between neighbours, and border dots count
// like the others. The right border makes 7 columns 8, and the bottom border makes 9 rows 10.
TEST_F(GeometryTest, BorderDotsWidenTheCell) {
    TLCDScreen screen;
    screen.SetDotMatrix(TDotMatrix::mat7x9);
    screen.SetDotMatrixBorders({TDotMatrixBorder::mbBottom, TDotMatrixBorder::mbRight});
    EXPECT_EQ(screen.DotColumns(), 8);
    EXPECT_EQ(screen.DotRows(), 10);
    EXPECT_EQ(screen.CellWidth(), 8 * 2 + 7);
    EXPECT_EQ(screen.CellHeight(), 10 * 2 + 9);
}

// A fixed size writes its value into the custom width and height, so switching to custom starts
// from 5 by 5 and changes nothing visible. A width set after that takes effect: 5 dots of 3 pixels
// and 4 gaps make 19.
TEST_F(GeometryTest, FixedPixelSizeOverwritesCustomSizeAndCustomKeepsIt) {
    TLCDScreen screen;
    screen.SetPixelSize(TPixelSize::pix5x5);
    EXPECT_EQ(screen.PixelWidth(), 5);
    EXPECT_EQ(screen.PixelHeight(), 5);
    EXPECT_EQ(screen.DotWidth(), 5);
    screen.SetPixelSize(TPixelSize::pixCustom);
    EXPECT_EQ(screen.PixelWidth(), 5);
    EXPECT_EQ(screen.PixelHeight(), 5);
    EXPECT_EQ(screen.DotHeight(), 5);
    screen.SetPixelWidth(3);
    EXPECT_EQ(screen.DotWidth(), 3);
    EXPECT_EQ(screen.CellWidth(), 5 * 3 + 4);
}

// A resize changes the stored count to 19 but leaves the text padded for 10. Display text does not
// have to be as long as the display is wide.
TEST_F(GeometryTest, CountsFromAResizeAreStoredWithoutRepadding) {
    TLCDScreen screen;
    screen.Lines().Add("AB");
    ASSERT_EQ(screen.DisplayLines()[0].size(), 10u);
    Resize(292, 28)(screen);
    EXPECT_EQ(screen.NoOfChars(), 19);
    EXPECT_EQ(screen.DisplayLines()[0].size(), 10u);
    EXPECT_TRUE(messages.Boxes.empty());
}

// An update with an unchanged size must not work the counts out again. Repeating it shows that
// nothing drifts from one update to the next.
TEST_F(GeometryTest, WithoutAnOutsideResizeTheCountsStay) {
    TLCDScreen screen;
    screen.SetNoOfLines(3);
    lcd::TLCDScreenTestAccess::UpdateGeometry(screen);
    lcd::TLCDScreenTestAccess::UpdateGeometry(screen);
    EXPECT_EQ(screen.NoOfLines(), 3);
    EXPECT_EQ(screen.Height(), 2 * 1 + 6 + 3 * 20 + 2);
}

// Near the largest bitmap: a size is a number until a paint needs a picture of it, and the face never
// passes through a size larger than both the old and the new picture.
struct LimitCase {
    const char* Name;
    std::function<void(TLCDScreen&)> Change;
    int Width, Height;
    friend void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.Name; }
};

class GeometryLimitTest : public GeometryTest, public ::testing::WithParamInterface<LimitCase> {};

// The explicit paint is what brings the picture up to the final size. The setters before it may
// pass through sizes that no picture could have.
TEST_P(GeometryLimitTest, PaintsTheSnappedSize) {
    const LimitCase& k = GetParam();
    TLCDScreen screen;
    k.Change(screen);
    screen.Paint();
    EXPECT_EQ(screen.Width(), k.Width);
    EXPECT_EQ(screen.Height(), k.Height);
    EXPECT_EQ(screen.Surface().Width(), k.Width);
    EXPECT_EQ(screen.Surface().Height(), k.Height);
    EXPECT_TRUE(messages.Boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Limit, GeometryLimitTest,
                         ::testing::Values(LimitCase{"OverTheLimitOnTheWay",
                                                     [](TLCDScreen& s) {
                                                         s.SetWidth(20000);
                                                         s.SetHeight(4000);
                                                         // At the default cells, 100 pixels hold 6
                                                         // characters, 6 * 14 + 5 + 8 = 97, and 4000 hold 190
                                                         // lines, which take 3997.
                                                         s.SetWidth(100);
                                                     },
                                                     97, 3997},
                                           LimitCase{"SnapsUnderTheLimit",
                                                     [](TLCDScreen& s) {
                                                         s.SetPixelSize(TPixelSize::pix7x7);
                                                         s.SetWidth(8200);
                                                         // Cells of 39 by 55 pixels with gaps of 1 fit 204
                                                         // times across and 146 times down, which gives 8167
                                                         // by 8183.
                                                         s.SetHeight(8200);
                                                     },
                                                     8167, 8183},
                                           LimitCase{"WideLowToNarrowTall",
                                                     [](TLCDScreen& s) {
                                                         s.SetPixelSize(TPixelSize::pix16x16);
                                                         s.SetNoOfChars(255);
                                                         // 255 characters of 84 pixels make the display 21682
                                                         // wide but low. It must become narrow before it
                                                         // becomes tall, and the face must follow without
                                                         // joining the old width to the new height.
                                                         s.SetWidth(100);
                                                         s.SetHeight(4000);
                                                     },
                                                     92, 3934}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The new count and width are taken before the picture is requested, so the exception leaves the
// display with a size that its picture does not have.
TEST_F(GeometryTest, APictureOverTheLimitIsRefusedAndTheLastOneStays) {
    TLCDScreen screen;
    screen.SetPixelSize(TPixelSize::pix16x16);
    screen.SetNoOfLines(40);
    // A copy, so that the comparison below still has the old pixels if the picture is replaced.
    const std::vector<tk::Pixel> before = screen.Surface().Pixels();
    EXPECT_THROW(screen.SetNoOfChars(255), tk::EOutOfResources);
    EXPECT_EQ(screen.Width(), 21682) << "the size is taken as a number";
    EXPECT_TRUE(screen.Surface().Pixels() == before) << "the last picture stays";
}

} // namespace
} // namespace lcd
