// SPDX-License-Identifier: MIT
#include "AnimationFixture.h"
#include "CaseNames.h"
#include "LCDScreenTestAccess.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using lcdtest::AnimationFixture;
using Strings = std::vector<std::string>;
using ScrollingTest = AnimationFixture;

// One line, the amount to scroll it by and the line expected afterwards. The amount is a signed
// byte, so -128 and 127 are its extremes.
struct HorzCase {
    std::string line;
    std::int8_t n;
    std::string expected;
};

// AnimationFixture serves as the test fixture; WithParamInterface adds only the parameter.
class HorzScrollTest : public AnimationFixture, public ::testing::WithParamInterface<HorzCase> {};

TEST_P(HorzScrollTest, RotatesByCellsCarryingControlCharacters) {
    const HorzCase& c = GetParam();
    // Sets the displayed line directly, so the scroll starts from exactly the case's text.
    lcd::TLCDScreenTestAccess::DisplayLines(screen).Assign({c.line});
    lcd::TLCDScreenTestAccess::HorzScroll(screen, c.n);
    EXPECT_EQ(Display(), Strings{c.expected});
}

// Longer than 128 characters, so that even an amount of -128 stays below the whole length and
// really moves something.
const std::string Ring130 = [] {
    std::string s;
    for (int i = 0; i < 130; ++i)
        s += static_cast<char>('A' + i % 26);
    return s;
}();

// Positive amounts move right and negative ones left: 1 brings f to the front of abcdef, -2 sends
// ab to its end. Moving 130 characters right by 127 equals moving them left by 3, hence substr(3)
// first. Literals are split after \x0b because a following c or a would be read as another hex
// digit.
INSTANTIATE_TEST_SUITE_P(
    Amounts, HorzScrollTest,
    ::testing::Values(HorzCase{"abcdef", 0, "abcdef"}, HorzCase{"abcdef", 1, "fabcde"},
                      HorzCase{"abcdef", -2, "cdefab"},
                      // The whole length or more leaves the line as it is.
                      HorzCase{"abcdef", 6, "abcdef"}, HorzCase{"abcdef", -6, "abcdef"},
                      HorzCase{"abcdef", 100, "abcdef"}, HorzCase{"", 3, ""},
                      // One control character among the three that wrap: four characters move.
                      HorzCase{"ab\x0b"
                               "cdefgh",
                               -3,
                               "defghab\x0b"
                               "c"},
                      HorzCase{"ab\x0b"
                               "cdefgh",
                               2,
                               "ghab\x0b"
                               "cdef"},
                      // Only the characters that wrap are counted, not those the widening takes along.
                      HorzCase{"abc\x0a\x0b", 1,
                               "\x0a\x0b"
                               "abc"},
                      // |-128| is 128.
                      HorzCase{Ring130, -128, Ring130.substr(128) + Ring130.substr(0, 128)},
                      HorzCase{Ring130, 127, Ring130.substr(3) + Ring130.substr(0, 3)},
                      // -128 widened by one control character is reduced to 8 bits: 127 move.
                      HorzCase{"\x0b" + Ring130.substr(1), -128,
                               ("\x0b" + Ring130.substr(1)).substr(127) +
                                   ("\x0b" + Ring130.substr(1)).substr(0, 127)}),
    [](const ::testing::TestParamInfo<HorzCase>& info) {
        // Test names must differ within a suite. The control count is needed for that: two cases
        // have 130 characters and the amount -128, one with no control character and one with a
        // single one.
        return testsupport::CaseName(
            std::count_if(info.param.line.begin(), info.param.line.end(), [](char c) { return c < ' '; }),
            "controls in", info.param.line.size(), "by", static_cast<int>(info.param.n));
    });

TEST_F(ScrollingTest, HorzScrollMovesOnlyTheShownLines) {
    // Leaves the third line below the shown area, where the horizontal scroll must not touch it.
    screen.SetNoOfLines(2);
    lcd::TLCDScreenTestAccess::DisplayLines(screen).Assign({"abc", "def", "ghi"});
    lcd::TLCDScreenTestAccess::HorzScroll(screen, 1);
    EXPECT_EQ(Display(), (Strings{"cab", "fde", "ghi"}));
}

struct VertCase {
    std::int8_t n;
    Strings expected;
};

// Each case starts from the same three lines, so a case holds only the amount and the resulting
// order.
class VertScrollTest : public AnimationFixture, public ::testing::WithParamInterface<VertCase> {};

TEST_P(VertScrollTest, RotatesAllLinesShownOrNot) {
    lcd::TLCDScreenTestAccess::DisplayLines(screen).Assign({"A", "B", "C"});
    lcd::TLCDScreenTestAccess::VertScroll(screen, GetParam().n);
    EXPECT_EQ(Display(), GetParam().expected);
}

// Positive amounts move lines down, the last one coming back at the top. With three lines the
// extremes meet: 128 up leaves a remainder of 2 and 127 down a remainder of 1, and both give C, A,
// B.
INSTANTIATE_TEST_SUITE_P(Amounts, VertScrollTest,
                         ::testing::Values(VertCase{0, {"A", "B", "C"}}, VertCase{-1, {"B", "C", "A"}},
                                           VertCase{1, {"C", "A", "B"}}, VertCase{3, {"A", "B", "C"}},
                                           VertCase{-128, {"C", "A", "B"}}, VertCase{127, {"C", "A", "B"}}),
                         [](const ::testing::TestParamInfo<VertCase>& info) {
                             return testsupport::CaseName("by", static_cast<int>(info.param.n));
                         });

TEST_F(ScrollingTest, VertScrollLeavesAnEmptyDisplayAlone) {
    // With no lines there is nothing to rotate, and reducing the amount by the line count would
    // divide by zero.
    lcd::TLCDScreenTestAccess::DisplayLines(screen).Clear();
    lcd::TLCDScreenTestAccess::VertScroll(screen, -5);
    EXPECT_TRUE(Display().empty());
}

TEST_F(ScrollingTest, ResetDisplayShowsLinesUnscrolledAndRepaints) {
    Show({"ABCDEFGHIJ", "KLMNOPQRST"});
    // Taken before scrolling, as the state that the reset has to restore in both directions.
    const Strings fresh = Display();
    lcd::TLCDScreenTestAccess::VertScroll(screen, 1);
    lcd::TLCDScreenTestAccess::HorzScroll(screen, -3);
    // Read after both scrolls, so that only paints made by the reset are counted.
    const int paints = screen.Paints;
    lcd::TLCDScreenTestAccess::ResetDisplay(screen);
    EXPECT_EQ(Display(), fresh);
    EXPECT_EQ(screen.Paints, paints + 1);
}

// The steps on their own: each call treats one position, starting at 1 when no sweep runs.
TEST_F(ScrollingTest, SweepStepsDifferOnALineOfExactlyThePosition) {
    Show({"xyz"});
    // Replaces only what is displayed. The two reveal steps then treat positions 1 and 2: x
    // replaces a, a blank replaces b, and the line stays two characters long without the y.
    lcd::TLCDScreenTestAccess::DisplayLines(screen).Assign({"ab"});
    lcd::TLCDScreenTestAccess::InfoPanelOnStep(screen);
    lcd::TLCDScreenTestAccess::InfoPanelOnStep(screen);
    EXPECT_EQ(Display(), Strings{"x "}) << "reveal overwrites position 2 of a 2-character line";

    // The cover step turns position 2 into \xff and adds a blank as position 4, so the line grows
    // from three characters to four.
    lcd::TLCDScreenTestAccess::DisplayLines(screen).Assign({"abc"});
    lcd::TLCDScreenTestAccess::InfoPanelOffStep(screen); // goes on at position 3
    EXPECT_EQ(Display(), Strings{"a\xff"
                                 "c "})
        << "cover appends behind a 3-character line and keeps position 3";
    // Both kinds of step share this position: two reveal steps moved it from 1 to 3, and the cover
    // step moved it on to 4.
    EXPECT_EQ(screen.InfoPanelColumn(), 4);
}

TEST_F(ScrollingTest, ARevealAfterScrollingWritesLinesLineByLineFromTheTop) {
    screen.SetNoOfChars(4);
    screen.SetNoOfLines(2);
    Show({"ABCDEF", "GHIJKL"});
    // Moving down by one puts GHIJKL on top; the shift left by one then gives HIJKLG and BCDEFA.
    lcd::TLCDScreenTestAccess::VertScroll(screen, 1);
    lcd::TLCDScreenTestAccess::HorzScroll(screen, -1);
    ASSERT_EQ(Display(), (Strings{"HIJKLG", "BCDEFA"}));
    // Five steps are one more than the 4 columns, which completes the sweep.
    for (int i = 0; i < 5; ++i)
        lcd::TLCDScreenTestAccess::InfoPanelOnStep(screen);
    // The top line gets the first text again although GHIJKL had been scrolled there. Columns 1 to
    // 4 come from the original lines, column 5 is blanked, and column 6, which the sweep does not
    // reach, keeps the scrolled G and A.
    EXPECT_EQ(Display(), (Strings{"ABCD G", "GHIJ A"}));
    // Zero means that no sweep is running, so a further step would start at position 1.
    EXPECT_EQ(screen.InfoPanelColumn(), 0);
}

} // namespace
