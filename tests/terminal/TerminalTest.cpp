// SPDX-License-Identifier: MIT
// What a terminal is taken to be able to do, from its terminfo entry and the environment.

#include "term/Terminal.h"

#include <gtest/gtest.h>

namespace {

using term::TColorMode;

// Feeds terminal names and colour variables to ProfileFor as plain values and compares the colours
// and liveness it reports, then checks the exact bytes that single terminfo entries yield. Nothing
// is read from the test's own TERM here, but the expected bytes rest on the entries that
// ReadTerminfo finds by name. In a case, nullptr is an unset variable, which is distinct from one
// set to "".
struct ProfileCase {
    const char* Term;
    const char* ColorTerm;
    const char* NoColor;
    TColorMode Colors;
    bool Live;
};

TEST(TerminalProfile, FollowsTheEntryColortermAndNoColor) {
    // COLORTERM lifts a terminal that has colours to true colour but gives none to vt100. NO_COLOR
    // counts only when it is not empty, and it removes colours without ending liveness.
    const ProfileCase cases[] = {
        {"xterm-256color", nullptr, nullptr, TColorMode::Palette256, true},
        {"xterm-256color", "truecolor", nullptr, TColorMode::TrueColor, true},
        {"xterm-256color", "24bit", "", TColorMode::TrueColor, true},
        {"xterm-256color", "truecolor", "1", TColorMode::None, true},
        {"xterm", nullptr, nullptr, TColorMode::Palette8, true},
        {"linux", nullptr, nullptr, TColorMode::Palette8, true},
        {"rxvt-unicode", nullptr, nullptr, TColorMode::Palette16, true},
        {"vt100", "truecolor", nullptr, TColorMode::None, true},
        {"dumb", "truecolor", nullptr, TColorMode::None, false},
        {"no-such-terminal", nullptr, nullptr, TColorMode::None, false},
        {"", nullptr, nullptr, TColorMode::None, false},
        {nullptr, nullptr, nullptr, TColorMode::None, false},
    };
    for (const ProfileCase& c : cases) {
        const term::TTerminalProfile profile = term::ProfileFor({c.Term, c.ColorTerm, c.NoColor, true});
        const std::string name = c.Term ? c.Term : "(unset)";
        EXPECT_EQ(profile.Colors, c.Colors) << name << " " << (c.ColorTerm ? c.ColorTerm : "");
        EXPECT_EQ(profile.Live(), c.Live) << name;
    }
}

// The sequences come from the entry, parameters put in and padding taken out.
TEST(TerminalProfile, SequencesAreTheEntrysOwn) {
    const term::TCapabilities xterm = term::ReadTerminfo("xterm-256color");
    ASSERT_TRUE(xterm.Known);
    // Rows and columns count from 0 here and from 1 in the sequence, so (2, 9) becomes 3;10.
    EXPECT_EQ(xterm.MoveTo(2, 9), "\x1b[3;10H");
    EXPECT_EQ(xterm.Up(3), "\x1b[3A");
    // Terminals take a count of 0 as 1, so ESC[0A would still move up a line.
    EXPECT_EQ(xterm.Up(0), "");
    EXPECT_EQ(xterm.HideCursor, "\x1b[?25l");
    EXPECT_EQ(xterm.Foreground(46), "\x1b[38;5;46m");
    EXPECT_EQ(xterm.Background(2), "\x1b[42m");
    // vt100's addressing carries a delay for its own hardware.
    EXPECT_EQ(term::ReadTerminfo("vt100").MoveTo(0, 0), "\x1b[1;1H");

    term::TTerminalProfile profile = term::ProfileFor({"linux", nullptr, nullptr, true});
    // With eight colours lime falls to green, index 2, hence 30 + 2 = 32.
    EXPECT_EQ(profile.ColorSequence(tk::clLime, term::TLayer::Foreground), "\x1b[32m");
    EXPECT_EQ(term::ProfileFor({"dumb", nullptr, nullptr, true})
                  .ColorSequence(tk::clLime, term::TLayer::Background),
              "");
    EXPECT_TRUE(term::ReadTerminfo("dumb").Known);
    EXPECT_TRUE(term::ReadTerminfo("dumb").HideCursor.empty());
}

} // namespace
