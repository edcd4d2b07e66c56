// SPDX-License-Identifier: MIT
// The terminal clock's composition, keys and settings file, without a terminal or a display.

#include "TerminalClock.h"

#include "ClockFixture.h"

#include <cctype>
#include <filesystem>
#include <string>

namespace kelvor::test {
namespace {

// Drives a TTerminalClock directly and compares its frames, messages and settings file with exact
// text. Make builds a clock on the fixture's temporary directory with the time held at 13:05:09,
// and SettingsText reads back what that clock has stored. Building a clock already reads the
// settings, or writes the defaults when there are none, so a test that needs an existing file
// writes it before it calls Make. The parameterised subclass runs the key tests once in lower case
// and once in upper case.
class TerminalClockTest : public ::testing::Test {
protected:
    // The clock gets its time through a lambda that holds this, so it must not outlive the
    // fixture. Two clocks made in one test share the directory, and the second finds the file the
    // first one left.
    TTerminalClock Make() {
        return TTerminalClock(dir.Str(), [this] { return now; });
    }
    std::optional<std::string> SettingsText() const { return ReadFile(SettingsPath(dir.Str())); }

    TempDir dir;
    // An hour past noon makes the formats tell apart: 13 is 01101 in binary and 0D in hexadecimal,
    // and 01 on a 12-hour clock. Minute 5 and second 9 give 000101 and 001001.
    std::tm now = TimeOfDay(13, 5, 9);
};

TEST_F(TerminalClockTest, FirstRunWritesTheDefaultsAndShowsTheBinaryFaceWithTheNumericTime) {
    const TTerminalClock clock = Make();
    EXPECT_EQ(SettingsText(), kFirstRunFile);
    EXPECT_EQ(clock.Choices(), TClockChoices{});
    ASSERT_EQ(clock.Display().Lines().Count(), 1);
    EXPECT_EQ(clock.Display().Lines()[0], "01101:000101:001001");

    const auto frame = clock.Frame(80, 24, false);
    // The seven dot rows of 19 characters in four lines of 57 columns; a blank line, then the numeric time.
    ASSERT_EQ(frame.Lines.size(), 6u);
    // 57 columns for 19 characters is three columns a character; seven dot rows at two to a text
    // line round up to four lines.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(frame.Widths[static_cast<std::size_t>(i)], 57);
    EXPECT_EQ(frame.Lines[5], "13:05:09");
}

// The letters count in either case: the same walk with lower-case and with upper-case keys, each from a
// first run of its own.
class TerminalClockKeysTest : public TerminalClockTest, public ::testing::WithParamInterface<bool> {
protected:
    // The cast to unsigned char comes first because std::toupper is undefined for a negative char.
    // Digits pass through unchanged, so '2' is the same key in both runs.
    static char Cased(char key) {
        return GetParam() ? static_cast<char>(std::toupper(static_cast<unsigned char>(key))) : key;
    }
};

TEST_P(TerminalClockKeysTest, KeysWorkAsTheMenuCommandsAndStoreEachChange) {
    TTerminalClock clock = Make();
    // One clock walks through all rows, so a row's expectation includes the effect of the rows
    // before it and their order matters. 'h' and 'b' select a form, which is why the second 'h'
    // changes nothing, while '2' and 'n' toggle: the first '2' turns 0D into 01, the last one
    // brings 01101 back.
    const struct {
        char Key;
        const char* Line;
        const char* Stored;
        bool Numeric;
    } steps[] = {
        {'h', "     0D:05:09", "MILITARY_FORMAT=1\nBINARY_FORMAT=0\nALWAYS_ON_TOP=0\nNUMERIC_TIME=1\n", true},
        {'h', "     0D:05:09", "MILITARY_FORMAT=1\nBINARY_FORMAT=0\nALWAYS_ON_TOP=0\nNUMERIC_TIME=1\n", true},
        {'2', "     01:05:09", "MILITARY_FORMAT=0\nBINARY_FORMAT=0\nALWAYS_ON_TOP=0\nNUMERIC_TIME=1\n", true},
        {'n', "     01:05:09", "MILITARY_FORMAT=0\nBINARY_FORMAT=0\nALWAYS_ON_TOP=0\nNUMERIC_TIME=0\n",
         false},
        {'b', "00001:000101:001001", "MILITARY_FORMAT=0\nBINARY_FORMAT=1\nALWAYS_ON_TOP=0\nNUMERIC_TIME=0\n",
         false},
        {'t', "00001:000101:001001", "MILITARY_FORMAT=0\nBINARY_FORMAT=1\nALWAYS_ON_TOP=0\nNUMERIC_TIME=0\n",
         false},
        {'2', "01101:000101:001001", "MILITARY_FORMAT=1\nBINARY_FORMAT=1\nALWAYS_ON_TOP=0\nNUMERIC_TIME=0\n",
         false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(Cased(step.Key));
        EXPECT_TRUE(clock.Key(Cased(step.Key)));
        EXPECT_EQ(clock.Display().Lines()[0], step.Line);
        // The file is read while the clock is still alive, so this holds only if the key itself
        // stores the change and does not leave it to the destructor.
        EXPECT_EQ(SettingsText(), std::string("[GENERAL]\n") + step.Stored);
        EXPECT_EQ(clock.Choices().NumericTime, step.Numeric);
        const auto frame = clock.Frame(80, 24, false);
        // Index 5 is the line after four face lines and a blank one. The size is tested first
        // because a frame without the numeric time is too short to index there.
        const bool numericShown = frame.Lines.size() >= 6 && frame.Lines[5].find(':') != std::string::npos;
        EXPECT_EQ(numericShown, step.Numeric);
    }
    // The 't' step set a message, and the '2' after it has cleared it again.
    EXPECT_EQ(clock.Message(), "");
    clock.Key(Cased('t'));
    EXPECT_EQ(clock.Message(), "Always On Top has no meaning in a terminal.");
}

TEST_P(TerminalClockKeysTest, AboutShowsUntilAKeyWhichDoesNothingElse) {
    TTerminalClock clock = Make();
    // Key returns true while the clock should go on running and false when it should end, which is
    // what makes the 'q' below telling.
    EXPECT_TRUE(clock.Key(Cased('a')));
    EXPECT_EQ(clock.Showing(), TTerminalClock::TScreen::About);
    const auto about = clock.Frame(80, 24, false);
    EXPECT_EQ(about.Lines.front(), "Kelvor Binary Clock v1.0");
    // The key that ends the about text is not also a command, not even exit.
    EXPECT_TRUE(clock.Key(Cased('q')));
    EXPECT_EQ(clock.Showing(), TTerminalClock::TScreen::Clock);
    EXPECT_EQ(SettingsText(), kFirstRunFile);
}

TEST_P(TerminalClockKeysTest, ExitKeys) {
    // Escape has no case and so bypasses Cased. A key that ends the clock needs a new clock for
    // the next one.
    for (const char key : {Cased('x'), Cased('q'), '\x1b'}) {
        TTerminalClock clock = Make();
        EXPECT_FALSE(clock.Key(key)) << int{key};
    }
}

INSTANTIATE_TEST_SUITE_P(BothCases, TerminalClockKeysTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             // The names replace the default numeric suffixes, so a failure report
                             // tells which case was running.
                             return info.param ? std::string("UpperCase") : std::string("LowerCase");
                         });

TEST_F(TerminalClockTest, ATooSmallTerminalGetsOneLineThatFits) {
    // The first two sizes each miss by one: 56 columns where the face needs 57, and 5 lines where
    // face, blank line and time need 6. The last check takes exactly 57 by 6 and gets the full
    // frame.
    const TTerminalClock clock = Make();
    for (const auto& [columns, lines] :
         {std::pair{56, 24}, std::pair{80, 5}, std::pair{20, 3}, std::pair{10, 1}}) {
        const auto frame = clock.Frame(columns, lines, false);
        ASSERT_EQ(frame.Lines.size(), 1u) << columns << "x" << lines;
        EXPECT_LE(frame.Widths[0], columns);
        EXPECT_NE(frame.Lines[0].find("small"), std::string::npos) << frame.Lines[0];
    }
    // Four columns cannot hold the word "small", so here the width alone is checked.
    EXPECT_LE(clock.Frame(4, 1, false).Widths.at(0), 4);
    EXPECT_EQ(clock.Frame(57, 6, false).Lines.size(), 6u);
}

// The face takes the largest whole zoom that fits above the numeric time, unless one is given.
TEST_F(TerminalClockTest, TheFaceGrowsToTheLargestZoomThatFits) {
    const TTerminalClock clock = Make();
    // The sizes follow from 113 by 7 dots at two dots to a column and to a line, rounded up: zoom
    // 2 gives 113 by 7, zoom 3 gives 170 by 11. With two more lines for the time, zoom 3 needs 13
    // lines, so 170 by 13 just fits and 170 by 12 falls back to zoom 2.
    const struct {
        int Columns, Lines;
        std::optional<int> Zoom;
        std::size_t FaceLines;
        int FaceWidth;
    } cases[] = {
        {80, 24, std::nullopt, 4, 57},
        {120, 16, std::nullopt, 7, 113},
        {170, 13, std::nullopt, 11, 170},
        {170, 12, std::nullopt, 7, 113},
        {170, 13, 1, 4, 57},
    };
    for (const auto& c : cases) {
        const auto frame = clock.Frame(c.Columns, c.Lines, false, c.Zoom);
        ASSERT_EQ(frame.Lines.size(), c.FaceLines + 2) << c.Columns << "x" << c.Lines;
        EXPECT_EQ(frame.Widths.front(), c.FaceWidth) << c.Columns << "x" << c.Lines;
        EXPECT_EQ(frame.Lines.back(), "13:05:09");
    }
    // A fixed zoom that does not fit says so.
    EXPECT_NE(clock.Frame(80, 24, false, 2).Lines.at(0).find("small"), std::string::npos);
}

TEST_F(TerminalClockTest, AnExistingFileIsReadAsTheWindowReadsIt) {
    WriteFile(SettingsPath(dir.Str()), "[GENERAL]\nBINARY_FORMAT=0\n");
    const TTerminalClock clock = Make();
    // Keys absent from an existing file read as off, unlike on a first run, where the 24-hour
    // format and the numeric time start on. The extra parentheses keep the macro from splitting
    // its arguments at the commas in the braces.
    EXPECT_EQ(clock.Choices(), (TClockChoices{false, false, false, false}));
    EXPECT_EQ(clock.Display().Lines()[0], "     01:05:09");
    EXPECT_EQ(clock.Frame(80, 24, false).Lines.size(), 4u);
    EXPECT_EQ(SettingsText(), "[GENERAL]\nBINARY_FORMAT=0\n");
}

TEST_F(TerminalClockTest, ARefusedWriteIsShownAndTheChoiceHoldsForTheRun) {
    // The directory is never created, so the first-run write already fails in the constructor. The
    // last check makes sure that the clock does not create it either.
    const std::string missing = (dir.Path() / "gone").string();
    TTerminalClock clock(missing, [this] { return now; });
    EXPECT_EQ(clock.Message(), "Unable to write to " + SettingsPath(missing));
    EXPECT_EQ(clock.Choices(), TClockChoices{});
    EXPECT_TRUE(clock.Key('h'));
    EXPECT_EQ(clock.Display().Lines()[0], "     0D:05:09");
    EXPECT_EQ(clock.Message(), "Unable to write to " + SettingsPath(missing));
    EXPECT_FALSE(std::filesystem::exists(missing));
}

} // namespace
} // namespace kelvor::test
