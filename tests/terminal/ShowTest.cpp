// SPDX-License-Identifier: MIT
// show: frames on a stream read back into dots, and the live view in a real terminal.

#include "Show.h"

#include "LcdPicture.h"
#include "TerminalDecode.h"
#include "TmuxPane.h"
#include "lcd/LCDAnimator.h"
#include "lcd/LCDScreen.h"
#include "tk/Messages.h"
#include "tk/Timer.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using kelvor::test::Legend;
using kelvor::test::PixelsMatch;

// The frames of a show stream: split at the form feed lines.
std::vector<std::vector<std::string>> Frames(const std::string& text) {
    std::vector<std::vector<std::string>> frames(1);
    for (const std::string& line : termtest::SplitLines(text)) {
        if (line == "\f")
            frames.emplace_back();
        else
            frames.back().push_back(line);
    }
    return frames;
}

// The dots of a decoded frame without the gap columns and the padding row: one entry per dot of the face.
kelvor::test::Picture DotsOfFrame(const std::vector<std::string>& frame, const lcd::TLCDScreen& s) {
    const auto decoded = termtest::DecodeFace(frame);
    const Legend legend{{'#', s.LitColor()}, {'.', s.UnlitColor()}};
    kelvor::test::Picture rows;
    for (int y = 0; y < s.DotRows(); ++y) {
        std::string row;
        for (int x = 0; x < s.NoOfChars() * s.DotColumns(); ++x)
            row += legend.CharFor(decoded->At(x + x / s.DotColumns(), y));
        rows.push_back(row);
    }
    return rows;
}

class ShowFramesTest : public ::testing::Test {
protected:
    tk::VirtualTimerService clock;
    tk::ScopedTimerService timerScope{clock};
    tk::RecordingMessageService messages;
    tk::ScopedMessageService messageScope{messages};

    static void SetUp(lcd::TLCDScreen& s) {
        s.SetNoOfChars(3);
        s.Lines().Add("AB");
    }
};

// Each frame reads back as the face that the control shows after that many events of the same script.
TEST_F(ShowFramesTest, FramesReadBackAsTheFaceAfterEachEvent) {
    const std::vector<std::string> script = {"[horzscroll(-1);]", "[setintensity(-100);]",
                                             "[vertscroll(1) x;]", "[gotoline(0);]"};
    tk::TComponent form;
    auto& shown = form.Make<lcd::TLCDScreen>();
    SetUp(shown);
    lcdscreen::ShowOptions options;
    options.Script = script;
    options.Events = 3;
    options.RealTime = false;
    options.ColorMode = term::TColorMode::TrueColor;
    std::ostringstream out;
    EXPECT_EQ(lcdscreen::ShowFrames(form, shown, clock, options, out), 3u);
    const auto frames = Frames(out.str());
    ASSERT_EQ(frames.size(), 4u) << out.str();

    // The same script stepped event by event on a second control with a clock of its own, read through the
    // dot helpers.
    tk::VirtualTimerService referenceClock;
    tk::ScopedTimerService referenceScope{referenceClock};
    tk::TComponent referenceForm;
    auto& reference = referenceForm.Make<lcd::TLCDScreen>();
    SetUp(reference);
    reference.Paint();
    auto& animator = referenceForm.Make<lcd::TLCDAnimator>();
    animator.SetCode(tk::TStringList(script));
    reference.SetLCDAnimator(&animator);
    reference.SetAnimationEnabled(true);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (i > 0) {
            ASSERT_TRUE(referenceClock.DeliverNext());
        }
        EXPECT_EQ(DotsOfFrame(frames[i], reference), kelvor::test::FaceDots(reference)) << "frame " << i;
    }
    // The scroll shows: "AB " moved one cell to the left is "B A".
    EXPECT_NE(DotsOfFrame(frames[0], reference), DotsOfFrame(frames[1], reference));
}

TEST_F(ShowFramesTest, WithoutAScriptOneFrameAndTheTimerEndsTheRun) {
    tk::TComponent form;
    auto& s = form.Make<lcd::TLCDScreen>();
    SetUp(s);
    lcdscreen::ShowOptions options;
    options.RealTime = false;
    std::ostringstream once;
    EXPECT_EQ(lcdscreen::ShowFrames(form, s, clock, options, once), 0u);
    EXPECT_EQ(Frames(once.str()).size(), 1u);
    EXPECT_EQ(termtest::SplitLines(once.str()).size(), 4u) << "7 dot rows and the padding row";

    // One line that does not repeat: the timer stops after the first event, with no event limit.
    options.Script = std::vector<std::string>{"[horzscroll(1);]"};
    std::ostringstream played;
    EXPECT_EQ(lcdscreen::ShowFrames(form, s, clock, options, played), 1u);
    EXPECT_EQ(Frames(played.str()).size(), 2u);
}

// An error raised by an event goes to the error box, and the run goes on (the engine stays on the line).
TEST_F(ShowFramesTest, EventErrorsAreShownAndTheRunGoesOn) {
    tk::TComponent form;
    auto& s = form.Make<lcd::TLCDScreen>();
    SetUp(s);
    lcdscreen::ShowOptions options;
    options.Script = std::vector<std::string>{"[horzscroll(x);]", "[horzscroll(1);]"};
    options.Events = 2;
    options.RealTime = false;
    std::ostringstream out;
    EXPECT_EQ(lcdscreen::ShowFrames(form, s, clock, options, out), 2u);
    ASSERT_EQ(messages.Boxes.size(), 2u);
    EXPECT_EQ(messages.Boxes[1].Text, "'x' is not a valid integer value");
    EXPECT_TRUE(messages.Boxes[1].IsErrorBox);
    EXPECT_EQ(Frames(out.str()).size(), 3u);
}

struct LiveEnding {
    const char* Name;
    const char* Keys;   // through the terminal, or nullptr
    int Signal;         // to the program, or 0
    const char* Events; // the event limit, or nullptr
    const char* Status;
    int Columns = 80; // of the terminal
};

void PrintTo(const LiveEnding& e, std::ostream* os) {
    *os << e.Name;
}

using ShowLive = termtest::TmuxTest<LiveEnding>;

// Live on a terminal: drawn in place with the cursor hidden; afterwards the cursor, the attributes and the
// input modes are back, the last face stays, and boxes raised meanwhile reach standard error.
TEST_P(ShowLive, RestoresTheTerminal) {
    const LiveEnding& e = GetParam();
    const std::string d = dir.string();
    termtest::WriteText(dir / "script.txt", "[horzscroll(-1); animationdelay(40);]\n[horzscroll(x);]\n");
    const std::string command = "stty -g > " + d + "/before; " + TERMINAL_PROBE_PATH + " " + d +
                                "/log show " + d + "/script.txt " + (e.Events ? e.Events : "") + " 2> " + d +
                                "/stderr; echo $? > " + d + "/status; stty -g > " + d +
                                "/after; echo after; exec sleep 600";
    termtest::TmuxPane pane(command, e.Columns, 12, {"COLORTERM=truecolor"});
    ASSERT_TRUE(pane.Started());
    ASSERT_TRUE(termtest::WaitFor([&] { return termtest::ReadText(dir / "log").rfind("ready ", 0) == 0; }));
    ASSERT_TRUE(termtest::WaitFor([&] { return pane.Capture().find("\u2584") != std::string::npos; }));
    const std::string first = pane.Capture();
    if (!e.Events) {
        // The first event scrolls the face; the failing line then runs every 40 ms.
        ASSERT_TRUE(termtest::WaitFor([&] { return pane.Capture() != first; }));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(pane.Display("#{alternate_on} #{cursor_flag}"), "0 0");
        if (e.Keys)
            pane.SendKeys(e.Keys);
        if (e.Signal) {
            ASSERT_EQ(::kill(std::stoi(termtest::ReadText(dir / "log").substr(6)), e.Signal), 0);
        }
    }
    ASSERT_TRUE(termtest::WaitFor([&] { return !termtest::ReadText(dir / "after").empty(); }));
    EXPECT_EQ(termtest::ReadText(dir / "status"), std::string(e.Status) + "\n");
    EXPECT_EQ(termtest::ReadText(dir / "after"), termtest::ReadText(dir / "before"));
    EXPECT_EQ(pane.Display("#{cursor_flag}"), "1");
    ASSERT_TRUE(termtest::WaitFor([&] { return pane.Capture().find("after") != std::string::npos; }));
    const std::string screen = pane.Capture();
    // The line after the face has the terminal's own colours: tmux only writes their reset.
    EXPECT_NE(screen.find("\n\x1b[39m\x1b[49mafter\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("\u2584"), std::string::npos) << "the last face stays:\n" << screen;
    // The failing line repeats on every event: its box reached standard error each time, after the face.
    const std::string errors = termtest::ReadText(dir / "stderr");
    EXPECT_EQ(errors.substr(0, 33), "'x' is not a valid integer value\n") << errors;
}

const LiveEnding kLiveEndings[] = {
    {"CtrlC", "C-c", 0, nullptr, "130"},
    {"Terminated", nullptr, SIGTERM, nullptr, "143"},
    {"EventLimit", nullptr, 0, "4", "0"},
};

// A face wider than the terminal is cut at its right edge instead of wrapping, so that it redraws in place.
TEST(ShowLiveNarrow, TheFaceIsCutToTheTerminal) {
    if (!termtest::HaveTmux())
        GTEST_SKIP() << "tmux is not installed";
    std::string pattern = (std::filesystem::temp_directory_path() / "show-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    termtest::WriteText(dir / "script.txt", "[horzscroll(-1); animationdelay(40);]\n");
    const std::string d = dir.string();
    {
        termtest::TmuxPane pane(std::string(TERMINAL_PROBE_PATH) + " " + d + "/log show " + d +
                                    "/script.txt 6; echo done; exec sleep 600",
                                20, 12);
        ASSERT_TRUE(pane.Started());
        ASSERT_TRUE(termtest::WaitFor([&] {
            return pane.Tmux({"capture-pane", "-p"}).find("done") != std::string::npos;
        }));
        const std::vector<std::string> lines = termtest::SplitLines(pane.Tmux({"capture-pane", "-p"}));
        ASSERT_GE(lines.size(), 5u) << pane.Tmux({"capture-pane", "-p"});
        // Four lines of at most 20 characters (tmux drops trailing blanks; a blank is one byte, a block
        // three), the note that it is cropped, then what came after: nothing wrapped.
        auto cells = [](const std::string& line) {
            return std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; });
        };
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_LE(cells(lines[i]), 20) << "line " << i << ": " << lines[i];
        EXPECT_EQ(lines[4], "(cropped)");
        ASSERT_GE(lines.size(), 6u);
        EXPECT_EQ(lines[5], "done");
    }
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(, ShowLive, ::testing::ValuesIn(kLiveEndings),
                         [](const auto& info) { return std::string(info.param.Name); });

struct TerminalKind {
    const char* Name;
    std::vector<std::string> Environment;
    const char* Wanted;   // bytes the output must hold
    const char* Unwanted; // bytes it must not hold
    bool AsciiOnly;
};

void PrintTo(const TerminalKind& k, std::ostream* os) {
    *os << k.Name;
}

using ShowOnTerminal = termtest::TmuxTest<TerminalKind>;

// What show writes to each kind of terminal, as the terminal received it.
TEST_P(ShowOnTerminal, WritesWhatTheTerminalCanShow) {
    const TerminalKind& k = GetParam();
    const std::string d = dir.string();
    std::string environment;
    for (const std::string& variable : k.Environment)
        environment += " " + variable;
    // Started only once the pane's output is being recorded.
    const std::string command = "while [ ! -e " + d + "/go ]; do sleep 0.02; done; env" + environment + " " +
                                LCDSCREEN_PATH +
                                " show --set NoOfChars=5 --set Color=clBlack --set PixelOn=clLime --set "
                                "PixelOff=clGreen --line 01:10; echo \"status $?\" > " +
                                d + "/status; exec sleep 600";
    termtest::TmuxPane pane(command, 80, 12);
    ASSERT_TRUE(pane.Started());
    pane.Tmux({"pipe-pane", "-o", "cat > " + d + "/bytes"});
    termtest::WriteText(dir / "go", "");
    ASSERT_TRUE(termtest::WaitFor([&] { return !termtest::ReadText(dir / "status").empty(); }));
    EXPECT_EQ(termtest::ReadText(dir / "status"), "status 0\n");
    ASSERT_TRUE(termtest::WaitFor([&] {
        return termtest::ReadText(dir / "bytes").find(k.Wanted) != std::string::npos;
    })) << termtest::ReadText(dir / "bytes");
    const std::string bytes = termtest::ReadText(dir / "bytes");
    if (k.Unwanted) {
        EXPECT_EQ(bytes.find(k.Unwanted), std::string::npos) << bytes;
    }
    if (k.AsciiOnly) {
        EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; })) << bytes;
    }
}

const TerminalKind kTerminalKinds[] = {
    {"Palette256", {"TERM=xterm-256color"}, "\x1b[38;5;46m", "\x1b[38;2;", false},
    {"TrueColor", {"TERM=xterm-256color", "COLORTERM=truecolor"}, "\x1b[48;2;0;0;0m", "\x1b[38;5;", false},
    {"SixteenColours", {"TERM=rxvt-unicode"}, "\x1b[38;5;10m", "\x1b[38;5;46m", false},
    // Eight colours have one green for lime and green: drawn by shape instead.
    {"EightColours", {"TERM=xterm"}, "\u2591", "\x1b[3", false},
    {"NoColor", {"TERM=xterm-256color", "COLORTERM=truecolor", "NO_COLOR=1"}, "\u2588", "\x1b[3", false},
    {"Dumb", {"TERM=dumb"}, "\u2591", "\x1b", false},
    {"Unset", {"-u", "TERM"}, "\u2591", "\x1b", false},
    {"NoUtf8", {"LC_ALL=C", "TERM=xterm-256color"}, "#", nullptr, true},
};

INSTANTIATE_TEST_SUITE_P(, ShowOnTerminal, ::testing::ValuesIn(kTerminalKinds),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
