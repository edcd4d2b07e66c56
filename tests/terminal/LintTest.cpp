// SPDX-License-Identifier: MIT
// lint against the engine: every kind of problem at its place, and the engine failing exactly where lint
// says it does, with the same message.

#include "Lint.h"

#include "lcd/LCDAnimator.h"
#include "lcd/LCDScreen.h"
#include "tk/Messages.h"
#include "tk/Timer.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using lcdscreen::LintProblem;
using lcdscreen::LintSeverity;

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// One line per kind of problem; the expected report, line by line.
struct Case {
    // The script line under test. Its position in the table is its line number in the script, so
    // the order of the cases matters.
    std::string Line;
    // Starts with the column, counted from 1. Null means that lint must say nothing about the
    // line.
    const char* Report; // without "script.txt:LINE:"
};

const std::vector<Case>& Cases() {
    // The gotoline(99) report names 18 as the last line because script lines count from 0 and
    // there are 19 cases, so adding or removing a case changes that number. In the 257-statement
    // case, the 1 that is run is 257 modulo 256, and column 16 is the second statement: "[" plus
    // 14 characters fill columns 1 to 15.
    static const std::vector<Case> cases = {
        {"[horzscroll (1);]", "2: error: '(1' is not a valid integer value (blank before \"(\")"},
        {"[horzscroll(1 );]", "2: error: '1 ' is not a valid integer value (blank before \")\")"},
        {"[resetdisplay;]", "2: error: '' is not a valid integer value (no parentheses)"},
        {"[resetdisplay();]", "2: error: '' is not a valid integer value (empty parentheses)"},
        {"[horzscroll(1;]", "2: error: '' is not a valid integer value (missing \")\")"},
        {"[horzscroll(x);]", "2: error: 'x' is not a valid integer value (not an integer)"},
        {"[vertscroll(1); horzscroll(x);]", "17: error: 'x' is not a valid integer value (not an integer)"},
        {"[horzscroll(1);", "2: error: '' is not a valid integer value (the closing delimiter is missing)"},
        {";horzscroll(1);", "2: error: '' is not a valid integer value (\";\" used as a delimiter)"},
        {"[horzscrol(1);]",
         "2: warning: unknown command \"horzscrol\"; did you mean \"horzscroll\"? (it is ignored)"},
        {"horzscroll(1); vertscroll(1);]",
         "2: warning: unknown command \"orzscroll\"; did you mean \"horzscroll\"? (it is ignored)"},
        {"[horzscrl(1);]",
         "2: warning: unknown command \"horzscrl\"; did you mean \"horzscroll\"? (it is ignored)"},
        {"[horzscr(1);]", "2: warning: unknown command \"horzscr\" (it is ignored)"},
        {"[frobnicate(1);]", "2: warning: unknown command \"frobnicate\" (it is ignored)"},
        {"[horzscroll(1)extra;]", "2: warning: text \"extra\" between \")\" and \";\" is ignored"},
        {"[horzscroll(1); vertscroll(1)]",
         "17: warning: a statement after the last \";\" is never run (every statement ends with \";\")"},
        {"[gotoline(99);]", "2: warning: gotoline(99) is past the script's last line, 18"},
        {"[" + Repeat("horzscroll(1);", 257) + "]",
         "16: warning: 257 statements on one line: only the first 1 are run (at most 255 are counted)"},
        {"[horzscroll(1); vertscroll(-1); gotoline(0);]", nullptr},
    };
    return cases;
}

// Keeps every case, also those without a report, so that case i stays script line i.
std::vector<std::string> ScriptOf(const std::vector<Case>& cases) {
    std::vector<std::string> lines;
    for (const Case& c : cases)
        lines.push_back(c.Line);
    return lines;
}

TEST(Lint, ReportsEachKindOfProblemAtItsLineAndColumn) {
    std::string expected;
    // A case without a report adds no text but still uses up its number, so the lines after it
    // keep theirs.
    for (std::size_t i = 0; i < Cases().size(); ++i)
        if (Cases()[i].Report)
            expected += "script.txt:" + std::to_string(i + 1) + ":" + Cases()[i].Report + "\n";
    std::ostringstream out;
    EXPECT_EQ(lcdscreen::RunLint("script.txt", ScriptOf(Cases()), out), 1);
    EXPECT_EQ(out.str(), expected);
}

// A message is cut as the tool cuts every message: within its first 4096 escaped bytes, at whole escapes.
TEST(Lint, ALongMessageIsCutBetweenEscapes) {
    // Each byte is written as the four characters \x01, so the message has 1 + 4400 + 30 = 4431
    // bytes, past the limit of 4096.
    const std::string bytes(1100, '\x01');
    std::ostringstream out;
    EXPECT_EQ(lcdscreen::RunLint("s", {"[horzscroll(" + bytes + ");]"}, out), 1);
    const std::string message = "'" + Repeat("\\x01", 1100) + "' is not a valid integer value";
    const std::string head = "s:1:2: error: ";
    // The size given is that of the whole escaped message, and the reason in parentheses comes
    // after the cut mark, so it survives the cut.
    const std::string tail =
        "...[cut: " + std::to_string(message.size()) + " bytes in all] (blank before \")\")\n";
    const std::string report = out.str();
    // Must stop the test on failure: for a report shorter than head and tail, the unsigned length
    // in the substr below would wrap round.
    ASSERT_TRUE(report.starts_with(head + "'\\x01") && report.ends_with(tail)) << report;
    const std::string kept = report.substr(head.size(), report.size() - head.size() - tail.size());
    EXPECT_LE(kept.size(), 4096u);
    // One quote and 1023 escapes make 4093 bytes, and one more escape would make 4097. Together
    // with the remainder check below, only 4093 passes.
    EXPECT_GT(kept.size(), 4096u - 4);
    EXPECT_EQ(kept, message.substr(0, kept.size()));
    EXPECT_EQ((kept.size() - 1) % 4, 0u) << "a whole number of escapes after the quote";
}

TEST(Lint, ACleanScriptPrintsNothing) {
    std::ostringstream out;
    EXPECT_EQ(lcdscreen::RunLint("s", {"[horzscroll(1);]", "", "[]", "[gotoline(0);]"}, out), 0);
    EXPECT_EQ(out.str(), "");
}

// Runs one line of the script as play does, through a timer event, and returns the error it raises, if any.
class EngineRun {
public:
    explicit EngineRun(const std::vector<std::string>& script) {
        animator.SetCode(tk::TStringList(script));
        screen.SetLCDAnimator(&animator);
    }
    std::optional<std::string> ErrorOf(std::size_t line) {
        // Lines count from 0 here, and the cast limits a script to 32767 as its highest index.
        animator.SetCurrentLine(static_cast<std::int16_t>(line));
        // The end of a script that does not repeat stops the timer; each line starts it afresh.
        screen.SetAnimationEnabled(false);
        screen.SetAnimationEnabled(true);
        try {
            // The engine's exception passes out through the delivery into the catch below. If no
            // event was due, the expectation fails, so a timer that never started does not pass
            // for a line without an error.
            EXPECT_TRUE(timers.DeliverNext());
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::nullopt;
    }

private:
    // The order of the members matters: the services are in force before form makes the screen and
    // the animator, and as members are destroyed in reverse, they outlast form.
    tk::VirtualTimerService timers;
    tk::ScopedTimerService timerScope{timers};
    tk::RecordingMessageService messages;
    tk::ScopedMessageService messageScope{messages};
    tk::TComponent form;
    lcd::TLCDScreen& screen = form.Make<lcd::TLCDScreen>();
    lcd::TLCDAnimator& animator = form.Make<lcd::TLCDAnimator>();
};

// For every line: lint reports an error exactly when the engine raises one, with the same message. Returns
// how many lines fail.
int ExpectAgreement(const std::vector<std::string>& script) {
    // Indexed from 0, while a problem's Line counts from 1. An empty entry means that lint found
    // no error; warnings are left out, since the engine raises nothing for them.
    std::vector<std::optional<std::string>> linted(script.size());
    for (const LintProblem& p : lcdscreen::LintScript(script))
        if (p.Severity == LintSeverity::Error) {
            // The engine stops at its first exception, so a second lint error on a line would have
            // nothing to be compared with.
            EXPECT_FALSE(linted[p.Line - 1]) << "two errors on line " << p.Line;
            linted[p.Line - 1] = p.Message;
        }
    // One engine runs all the lines in turn, so each line must also work after one that failed.
    EngineRun engine(script);
    int failing = 0;
    for (std::size_t i = 0; i < script.size(); ++i) {
        const std::optional<std::string> error = engine.ErrorOf(i);
        // Comparing the optionals covers both directions: two empty ones agree, and an error on
        // one side only fails.
        EXPECT_EQ(error, linted[i]) << "line " << i + 1 << ": " << script[i];
        failing += error ? 1 : 0;
    }
    return failing;
}

TEST(Lint, EngineFailsWhereLintSaysWithTheSameMessage) {
    // The first nine cases are the errors; the other ten give a warning or nothing.
    EXPECT_EQ(ExpectAgreement(ScriptOf(Cases())), 9);
}

// Lines made of the script language's own pieces, many of them broken.
TEST(Lint, EngineAndLintAgreeOnGeneratedLines) {
    const std::vector<std::string> pieces = {"[",  "]",   ";", "(",   ")",  " ",  "horzscroll",   "gotoline",
                                             "x",  "1",   "-", "$1F", "0x", "  ", "resetdisplay", "\t",
                                             "+7", "(0);"};
    // The fixed seed and the plain remainders give the same lines on every run, so a failure can
    // be repeated.
    std::mt19937 random(12);
    std::vector<std::string> script;
    for (int n = 0; n < 3000; ++n) {
        std::string line;
        // From 0 to 8 pieces, so empty lines can occur too.
        const int length = static_cast<int>(random() % 9);
        for (int i = 0; i < length; ++i)
            line += pieces[random() % pieces.size()];
        script.push_back(line);
    }
    const int failing = ExpectAgreement(script);
    // The bounds keep the agreement from being empty: at least some hundreds of the 3000 lines
    // must fail and as many must run.
    EXPECT_GT(failing, 300);
    EXPECT_LT(failing, 2700);
}

// The worked examples that ship with the tool lint clean.
TEST(Lint, ExamplesAreClean) {
    const std::filesystem::path dir = std::filesystem::path(KELVOR_SOURCE_DIR) / "tools/lcdscreen/examples";
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".txt")
            continue;
        ++seen;
        // Binary mode leaves a carriage return in place on every platform, and the loop below
        // strips it.
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
        }
        std::ostringstream out;
        EXPECT_EQ(lcdscreen::RunLint(entry.path().filename().string(), lines, out), 0) << out.str();
    }
    // Without this, a folder with no .txt file would pass with nothing checked.
    EXPECT_GT(seen, 0);
}

} // namespace
