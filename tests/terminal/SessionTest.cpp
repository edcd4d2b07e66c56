// SPDX-License-Identifier: MIT
// The terminal session in a real terminal: what it changes while it runs, and that the terminal is as it
// was after every way of ending.

#include "TmuxPane.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

using termtest::ReadText;
using termtest::TmuxPane;
using termtest::WaitFor;

struct Ending {
    const char* Name;
    const char* Options; // the probe's session options
    const char* Keys;    // sent through the terminal, or nullptr
    int Signal;          // sent to the probe, or 0
    const char* Status;  // the shell's $? afterwards
    const char* Logged;  // the probe's last log line
};

void PrintTo(const Ending& e, std::ostream* os) {
    *os << e.Name;
}

using SessionEnding = termtest::TmuxTest<Ending>;

TEST_P(SessionEnding, RestoresTheTerminal) {
    const Ending& e = GetParam();
    const std::string d = dir.string();
    const std::string command = "stty -g > " + d + "/before; " + TERMINAL_PROBE_PATH + " " + d + "/log " +
                                e.Options + "; echo $? > " + d + "/status; stty -g > " + d +
                                "/after; echo after; exec sleep 600";
    TmuxPane pane(command, 80, 12, {"COLORTERM=truecolor"});
    ASSERT_TRUE(pane.Started());
    ASSERT_TRUE(WaitFor([&] { return ReadText(dir / "log").rfind("ready ", 0) == 0; }));

    // While it runs: the alternate screen, no cursor, and the face drawn.
    EXPECT_EQ(pane.Display("#{alternate_on} #{cursor_flag}"), "1 0");
    EXPECT_NE(pane.Capture().find("\x1b[38;2;0;253;0m"), std::string::npos) << pane.Capture();

    // A resize reaches the program.
    pane.Tmux({"resize-window", "-x", "70", "-y", "10"});
    EXPECT_TRUE(WaitFor([&] { return ReadText(dir / "log").find("resize") != std::string::npos; }));

    if (e.Keys)
        pane.SendKeys(e.Keys);
    if (e.Signal) {
        const int pid = std::stoi(ReadText(dir / "log").substr(6));
        ASSERT_EQ(::kill(pid, e.Signal), 0);
    }
    ASSERT_TRUE(WaitFor([&] { return !ReadText(dir / "after").empty(); }));
    EXPECT_EQ(ReadText(dir / "status"), std::string(e.Status) + "\n");
    EXPECT_EQ(ReadText(dir / "after"), ReadText(dir / "before")) << "the terminal's modes changed";
    EXPECT_EQ(pane.Display("#{alternate_on} #{cursor_flag}"), "0 1");
    // Text after the program has plain attributes.
    ASSERT_TRUE(WaitFor([&] { return pane.Capture().find("after") != std::string::npos; }));
    EXPECT_NE(("\n" + pane.Capture()).find("\nafter\n"), std::string::npos) << pane.Capture();
    if (e.Logged) {
        const std::string log = ReadText(dir / "log");
        EXPECT_NE(log.find(e.Logged), std::string::npos) << log;
    }
}

// Ctrl-Z gives the terminal back to the shell while the program is stopped; continuing takes it again.
TEST_F(SessionEnding, AStopGivesTheTerminalBack) {
    const std::string d = dir.string();
    TmuxPane pane(std::string(TERMINAL_PROBE_PATH) + " " + d + "/log notify raw; echo $? > " + d +
                      "/status; exec sleep 600",
                  80, 12);
    ASSERT_TRUE(pane.Started());
    ASSERT_TRUE(WaitFor([&] { return ReadText(dir / "log").rfind("ready ", 0) == 0; }));
    const int pid = std::stoi(ReadText(dir / "log").substr(6));
    ASSERT_EQ(pane.Display("#{alternate_on} #{cursor_flag}"), "1 0");

    ASSERT_EQ(::kill(pid, SIGTSTP), 0);
    EXPECT_TRUE(WaitFor([&] { return pane.Display("#{alternate_on} #{cursor_flag}") == "0 1"; }));
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    EXPECT_TRUE(WaitFor([&] { return pane.Display("#{alternate_on} #{cursor_flag}") == "1 0"; }));
    EXPECT_TRUE(WaitFor([&] { return ReadText(dir / "log").find("resize") != std::string::npos; }));
    // Keys still arrive one by one without echo.
    pane.SendKeys("q");
    ASSERT_TRUE(WaitFor([&] { return !ReadText(dir / "status").empty(); }));
    EXPECT_EQ(ReadText(dir / "status"), "0\n");
}

// Ctrl-Z and then `bg` in an interactive shell: running in the background, the program leaves the terminal
// to the shell (main screen, cursor shown) until `fg` brings it to the foreground, where it takes it again
// and redraws.
TEST_F(SessionEnding, InTheBackgroundTheShellKeepsTheTerminal) {
    const std::string d = dir.string();
    TmuxPane pane("env -i PATH=/usr/bin:/bin TERM=tmux-256color PS1='shell> ' bash --norc --noprofile -i", 80, 12);
    ASSERT_TRUE(pane.Started());
    ASSERT_TRUE(WaitFor([&] { return pane.Tmux({"capture-pane", "-p"}).find("shell>") != std::string::npos; }));
    pane.SendKeys(std::string(TERMINAL_PROBE_PATH) + " " + d + "/log notify raw");
    pane.SendKeys("Enter");
    ASSERT_TRUE(WaitFor([&] { return ReadText(dir / "log").rfind("ready ", 0) == 0; }));
    ASSERT_TRUE(WaitFor([&] { return pane.Display("#{alternate_on} #{cursor_flag}") == "1 0"; }));

    pane.SendKeys("C-z");
    ASSERT_TRUE(WaitFor([&] {
        return pane.Tmux({"capture-pane", "-p"}).find("Stopped") != std::string::npos;
    }));
    EXPECT_EQ(pane.Display("#{alternate_on} #{cursor_flag}"), "0 1");
    pane.SendKeys("bg; echo backgrounded");
    pane.SendKeys("Enter");
    ASSERT_TRUE(WaitFor([&] {
        return pane.Tmux({"capture-pane", "-p"}).find("\nbackgrounded") != std::string::npos;
    }));
    // The shell's prompt comes back, and a command of its own still shows on its screen.
    pane.SendKeys("echo still mine");
    pane.SendKeys("Enter");
    ASSERT_TRUE(WaitFor([&] {
        return pane.Tmux({"capture-pane", "-p"}).find("\nstill mine") != std::string::npos;
    }));
    EXPECT_EQ(pane.Display("#{alternate_on} #{cursor_flag}"), "0 1");

    pane.SendKeys("fg");
    pane.SendKeys("Enter");
    EXPECT_TRUE(WaitFor([&] { return pane.Display("#{alternate_on} #{cursor_flag}") == "1 0"; }));
    EXPECT_TRUE(WaitFor([&] { return ReadText(dir / "log").find("resize") != std::string::npos; }));
    pane.SendKeys("q");
    EXPECT_TRUE(WaitFor([&] { return ReadText(dir / "log").find("key 113") != std::string::npos; }));
    EXPECT_TRUE(WaitFor([&] { return pane.Display("#{alternate_on} #{cursor_flag}") == "0 1"; }));
}

const Ending kEndings[] = {
    {"CtrlC", "notify raw", "C-c", 0, "130", "signal 2"},
    {"Quit", "notify raw", "q", 0, "0", "key 113"},
    {"Escape", "notify raw", "Escape", 0, "0", "key 27"},
    {"TermExits", "exit raw", nullptr, SIGTERM, "143", nullptr},
    {"HangUpReraised", "reraise raw", nullptr, SIGHUP, "129", nullptr},
    {"TermNotified", "notify", nullptr, SIGTERM, "143", "signal 15"},
};

INSTANTIATE_TEST_SUITE_P(, SessionEnding, ::testing::ValuesIn(kEndings),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
