// SPDX-License-Identifier: MIT
#include "LCDScreenTestAccess.h"
#include "TestServices.h"
#include "lcd/LCDScreen.h"
#include "tk/Messages.h"
#include "tk/Timer.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace lcd {
namespace {

using Strings = std::vector<std::string>;

// Exercises the padding that turns the text in Lines into the blank-filled copies in DisplayLines,
// and the repaints that go with it. Independent scrolling pads a non-empty line to the character
// count plus the largest control character count of the list. Dependent scrolling pads it to the
// widest visible width, at least the character count, plus the line's own control characters.
// Lines itself keeps the text it was given, so the display copies can be rebuilt from it after
// scrolling or an edit.
class DisplayLinesTest : public testsupport::ServicesTest {};

// Counts every paint, whoever asks for it.
class CountingScreen : public TLCDScreen {
public:
    void Paint() override {
        // Counted before the inherited paint runs, so a paint that throws is counted too.
        ++Paints;
        TLCDScreen::Paint();
    }
    int Paints = 0;
};

std::string Blanks(std::size_t n) {
    return std::string(n, ' ');
}

TEST(ControlCharsTest, CountsCodesTenToTwenty) {
    EXPECT_EQ(CountControlChars(""), 0);
    EXPECT_EQ(CountControlChars("ABC"), 0);
    // Only 10 and 20 count here. They are the two ends of the range, and their neighbours 9 and 21
    // fall outside it.
    EXPECT_EQ(CountControlChars("\x09\x0a\x14\x15"), 2) << "9 and 21 take a cell";
    EXPECT_EQ(CountControlChars(std::string("\x0a\x0b\x0c\x0d\x0e\x0f\x10\x11\x12\x13\x14")), 11);
    // The explicit length of 4 keeps the zero byte and the blank after it in the string. The byte
    // 0xFF must not count either, whether char is signed or not.
    EXPECT_EQ(CountControlChars(std::string(" \xff\x00 ", 4)), 0);
    // An 8-bit count: 300 wraps to 44.
    EXPECT_EQ(CountControlChars(std::string(300, '\x0c')), 44);
}

TEST(ControlCharsTest, MaxOverTheLinesOfAList) {
    EXPECT_EQ(MaxControlChars(tk::TStringList()), 0);
    // The literal is split after \x0a because a hex escape takes every hex digit that follows:
    // "\x0aA" would be read as one escape. The counts are 1, 0, 3 and 0, so the result is the 3 of
    // the third line, not the sum.
    EXPECT_EQ(MaxControlChars(tk::TStringList(Strings{"\x0a"
                                                      "A",
                                                      "", "B\x0b\x0c\x0d", "C"})),
              3);
}

struct PadCase {
    const char* Name;
    THorzScrollMode Mode;
    int NoOfLines;
    Strings Lines;
    Strings Expected;
    // GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
    // bytes of the struct.
    friend void PrintTo(const PadCase& c, std::ostream* os) { *os << c.Name; }
};

class PadTest : public DisplayLinesTest, public ::testing::WithParamInterface<PadCase> {};

// Mode and line count are set before the lines are assigned, because without a running animation a
// later change of the line count would not rebuild the padding. A display with more rows than
// lines gets empty strings for the rest, while surplus lines are all kept.
TEST_P(PadTest, DisplayLinesFromLines) {
    const PadCase& k = GetParam();
    TLCDScreen screen; // 10 characters
    screen.SetHorzScrollMode(k.Mode);
    screen.SetNoOfLines(static_cast<std::uint8_t>(k.NoOfLines));
    screen.Lines().Assign(k.Lines);
    EXPECT_EQ(screen.DisplayLines().Strings(), k.Expected);
    EXPECT_EQ(screen.Lines().Strings(), k.Lines) << "Lines stay as they were given";
}

const auto kIndependant = THorzScrollMode::smIndependant;
const auto kDependant = THorzScrollMode::smDependant;

INSTANTIATE_TEST_SUITE_P(
    DisplayLines, PadTest,
    ::testing::Values(PadCase{"EmptyLinesStayEmpty", kIndependant, 2, {}, {"", ""}},
                      PadCase{"ShortLinePadded", kIndependant, 1, {"ABC", ""}, {"ABC" + Blanks(7), ""}},
                      // Room for the most control characters of any line, for every line.
                      PadCase{"RoomForControlChars",
                              kIndependant,
                              1,
                              {"\x0a"
                               "AB\x0b",
                               "XYZ"},
                              {"\x0a"
                               "AB\x0b" +
                                   Blanks(8),
                               "XYZ" + Blanks(9)}},
                      PadCase{"LongLineUnchanged", kIndependant, 1, {"ABCDEFGHIJKLMNO"}, {"ABCDEFGHIJKLMNO"}},
                      PadCase{"BlankLineIsNotEmpty", kIndependant, 1, {"  "}, {Blanks(10)}},
                      PadCase{"MoreLinesThanShown",
                              kIndependant,
                              2,
                              {"A", "B", "C"},
                              {"A" + Blanks(9), "B" + Blanks(9), "C" + Blanks(9)}},
                      PadCase{"CommonWidthOfTheWidest",
                              kDependant,
                              1,
                              {"ABCDEFGHIJKLMNO", "XY"},
                              {"ABCDEFGHIJKLMNO", "XY" + Blanks(13)}},
                      PadCase{"CommonWidthNoOfChars",
                              kDependant,
                              2,
                              {"AB", "\x0a"
                                     "C"},
                              {"AB" + Blanks(8), "\x0a"
                                                 "C" +
                                                     Blanks(9)}},
                      // The visible width counts: control characters do not widen the common width.
                      PadCase{"CommonWidthIsVisible",
                              kDependant,
                              1,
                              {"\x0a\x0b"
                               "ABCDEFGHIJKL",
                               "XY\x0c"},
                              {"\x0a\x0b"
                               "ABCDEFGHIJKL",
                               "XY\x0c" + Blanks(10)}},
                      PadCase{"DependantEmptyLines", kDependant, 3, {"", "A"}, {"", "A" + Blanks(9), ""}}),
    [](const auto& info) { return std::string(info.param.Name); });

// Clear and Add each repaint at once; nothing merges the two. Clearing a list that is already
// empty is no change and must not paint.
TEST_F(DisplayLinesTest, ClearAndAddRepaintTwiceClearingAnEmptyListNever) {
    CountingScreen screen;
    screen.Lines().Add("old");
    // Drops the paints caused by the setup, so that only the calls below are counted.
    screen.Paints = 0;
    screen.Lines().Clear();
    screen.Lines().Add("new");
    EXPECT_EQ(screen.Paints, 2);
    EXPECT_EQ(screen.DisplayLines().Strings(), Strings{"new" + Blanks(7)});

    CountingScreen fresh;
    fresh.Paints = 0;
    fresh.Lines().Clear();
    EXPECT_EQ(fresh.Paints, 0);
}

TEST_F(DisplayLinesTest, AssigningTheSameLinesRebuildsAndRepaints) {
    CountingScreen screen;
    screen.Lines().Add("AB");
    // Changes only the display copy. Lines still holds "AB", so the assignment below brings in
    // text equal to what is there.
    lcd::TLCDScreenTestAccess::DisplayLines(screen).Put(0, "edited by the animation");
    screen.Paints = 0;
    // Equal text must not be skipped as unchanged, or the edited display line would stay on show.
    screen.SetLines(tk::TStringList(Strings{"AB"}));
    EXPECT_EQ(screen.Paints, 1);
    EXPECT_EQ(screen.DisplayLines().Strings(), Strings{"AB" + Blanks(8)});
}

// Both setters repaint, once each, but "AB" stays padded to the 10 characters that applied when it
// was added, not to 12.
TEST_F(DisplayLinesTest, CountChangesWithoutAnimationKeepTheOldPadding) {
    CountingScreen screen;
    screen.Lines().Add("AB");
    screen.Paints = 0;
    screen.SetNoOfChars(12);
    screen.SetNoOfLines(2);
    EXPECT_EQ(screen.Paints, 2);
    EXPECT_EQ(screen.DisplayLines().Strings(), Strings{"AB" + Blanks(8)});
}

// With the animation enabled the same setter pads again from Lines, so "AB" grows to the new 12
// characters. No animator is needed for this.
TEST_F(DisplayLinesTest, CountChangesWhileTheTimerRunsRebuild) {
    CountingScreen screen;
    screen.Lines().Add("AB");
    screen.SetAnimationEnabled(true);
    screen.SetNoOfChars(12);
    EXPECT_EQ(screen.DisplayLines().Strings(), Strings{"AB" + Blanks(10)});
}

// On its own "XY" is padded to the 10 characters of the display. In dependent mode it follows the
// 15 characters of the first line and gets 13 blanks.
TEST_F(DisplayLinesTest, ScrollModeChangeRepadsAndRepaints) {
    CountingScreen screen;
    screen.Lines().Assign({"ABCDEFGHIJKLMNO", "XY"});
    ASSERT_EQ(screen.DisplayLines()[1], "XY" + Blanks(8));
    screen.Paints = 0;
    screen.SetHorzScrollMode(THorzScrollMode::smDependant);
    EXPECT_EQ(screen.Paints, 1);
    EXPECT_EQ(screen.DisplayLines()[1], "XY" + Blanks(13));
}

// More than 255 lines, lines over 255 characters and more than 255 control characters in a line: all lines
// are kept and padded as the rules read, with the 8-bit control character count.
TEST_F(DisplayLinesTest, TextBeyondTheEightBitModel) {
    TLCDScreen screen;
    Strings lines(300, "A");
    // 260 wraps to 4 in the 8-bit count, so in independent mode the other lines are padded to 10 +
    // 4 = 14 characters.
    lines[7] = std::string(260, '\x0e'); // counts as 4
    lines[8] = std::string(400, 'B');
    screen.Lines().Assign(lines);
    ASSERT_EQ(screen.DisplayLines().Count(), 300);
    EXPECT_EQ(screen.DisplayLines()[0], "A" + Blanks(13));
    EXPECT_EQ(screen.DisplayLines()[299], "A" + Blanks(13));
    EXPECT_EQ(screen.DisplayLines()[7], lines[7]);
    EXPECT_EQ(screen.DisplayLines()[8], lines[8]);

    screen.SetHorzScrollMode(THorzScrollMode::smDependant);
    EXPECT_EQ(screen.DisplayLines()[8], lines[8]);
    EXPECT_EQ(screen.DisplayLines()[0].size(), 400u);
    EXPECT_EQ(screen.DisplayLines()[7].size(), 4u + 400u);
}

} // namespace
} // namespace lcd
