// SPDX-License-Identifier: MIT
// lcdscreen play: the virtual timer, the stop rules, the trace and the frames.

#include "ToolRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::ordered_json;
using tooltest::RunResult;

// Fixture for the tests below, which start the tool through the inherited Run and judge it by exit
// status, output and written files. Trace covers the runs that must succeed and print events; the
// frame test calls Run itself because it needs the output without --trace.
class LcdScreenPlay : public tooltest::ToolTest {
protected:
    // Runs play with the script and the extra arguments, and returns the trace, one object per event.
    std::vector<json> Trace(const std::string& script, std::vector<std::string> extra,
                            RunResult* result = nullptr) {
        // The extra arguments go after the fixed ones, so a test passes only what differs from a
        // plain traced run.
        std::vector<std::string> args = {"play", "--script", Write("script.txt", script), "--trace"};
        args.insert(args.end(), extra.begin(), extra.end());
        const RunResult r = Run(args);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns the events. After a failed run the parsing below still goes
        // ahead, so callers check the size before they index.
        EXPECT_EQ(r.Status, 0) << r.Err;
        std::vector<json> events;
        for (const auto& line : tooltest::Lines(r.Out))
            events.push_back(json::parse(line));
        if (result != nullptr)
            *result = r;
        return events;
    }
};

TEST_F(LcdScreenPlay, EachEventIsOneJsonLineWithEveryMemberInOrder) {
    // The C++ literal reaches the tool as escape text for five characters: a, b, a backslash, byte
    // 01 and byte ff. With NoOfChars at 6, one blank is left to fill. Repeating is on so that a
    // fourth event follows the three script lines.
    const auto events = Trace("[setintensity(200); animationdelay(40);]\n[horzscroll(-1);]\n[]\n",
                              {"--set", "NoOfChars=6", "--line", "ab\\\\\\x01\\xff", "--set",
                               "AnimationRepeating=True", "--events", "4"});
    ASSERT_EQ(events.size(), 4u);
    const std::vector<std::string> members = {
        "event",     "handler",          "lineExecuted",    "endCode",
        "error",     "currentLine",      "infoPanelColumn", "blinkPhase",
        "intensity", "animationEnabled", "animationDelay",  "displayLines"};
    for (std::size_t i = 0; i < events.size(); ++i) {
        std::vector<std::string> keys;
        // The key order can be compared only because json is ordered_json, which keeps members as
        // they were parsed; the plain json type would sort them by name.
        for (const auto& item : events[i].items())
            keys.push_back(item.key());
        EXPECT_EQ(keys, members);
        EXPECT_EQ(events[i]["event"], i + 1);
        EXPECT_EQ(events[i]["handler"], "AnimationTick");
        EXPECT_TRUE(events[i]["error"].is_null());
        EXPECT_EQ(events[i]["blinkPhase"], i % 2 == 0) << "flipped by every tick";
        EXPECT_EQ(events[i]["animationEnabled"], true);
    }
    EXPECT_EQ(events[0]["lineExecuted"], json::array({0}));
    // 200 does not fit a signed byte, so it wraps to 200 - 256 = -56.
    EXPECT_EQ(events[0]["intensity"], -56) << "200 in 8 bits";
    EXPECT_EQ(events[0]["animationDelay"], 40);
    // The trace is taken after the tick has advanced, so currentLine names the line to run next,
    // while lineExecuted names the one just run.
    EXPECT_EQ(events[0]["currentLine"], 1);
    // Backslash, control byte and high byte escaped, then padded to NoOfChars with blanks.
    EXPECT_EQ(events[0]["displayLines"], json::array({"ab\\\\\\x01\\xff "}));
    // A scroll by -1 rotates the six cells left: the a leaves the front and comes back behind the
    // padding blank.
    EXPECT_EQ(events[1]["displayLines"], json::array({"b\\\\\\x01\\xff a"}));
    EXPECT_EQ(events[2]["lineExecuted"], json::array({2}));
    EXPECT_EQ(events[2]["endCode"], 1);
    EXPECT_EQ(events[2]["currentLine"], 0);
    EXPECT_EQ(events[3]["lineExecuted"], json::array({0}));
    EXPECT_EQ(events[3]["endCode"], 0);
}

TEST_F(LcdScreenPlay, StopsAfterTheEventLimitOrWhenTheTimerStops) {
    struct Case {
        std::string script;
        std::vector<std::string> extra;
        std::size_t events;
    };
    const std::vector<Case> cases = {
        {"[]\n[]\n", {}, 2},                                     // the script ends without repeating
        {"[]\n[]\n", {"--set", "AnimationRepeating=True"}, 100}, // the default limit
        {"[]\n[]\n", {"--set", "AnimationRepeating=True", "--events", "7"}, 7},
        {"[]\n", {"--events", "0"}, 0},
        {"[animationdelay(0);]\n[]\n", {}, 1},       // interval 0 stops the events
        {"[gotoline(-1);]\n", {"--events", "5"}, 5}, // a jump back skips the end of the script
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const auto events = Trace(c.script, c.extra);
        EXPECT_EQ(events.size(), c.events);
    }
    // Without repeating, the same end of script also switches the animation off, which is why no
    // third event comes.
    const auto ended = Trace("[]\n[]\n", {});
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_EQ(ended[1]["endCode"], 1);
    EXPECT_EQ(ended[1]["animationEnabled"], false);
    EXPECT_EQ(ended[1]["currentLine"], 0);
}

TEST_F(LcdScreenPlay, AnErrorGoesIntoTheTraceAndTheRunGoesOn) {
    RunResult r;
    // The blank before the parenthesis makes the second line fail, with '(1' read as the number.
    // That line is never passed, so the script cannot reach its end and the limit of 4 stops the
    // run: one good event, then three failures.
    const auto events = Trace("[horzscroll(1);]\n[horzscroll (1);]\n", {"--events", "4"}, &r);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_TRUE(events[0]["error"].is_null());
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(events[i]["error"], "'(1' is not a valid integer value");
        EXPECT_EQ(events[i]["lineExecuted"], json::array());
        EXPECT_EQ(events[i]["currentLine"], 1) << "the failing line stays current";
    }
    // Each failing event also writes its message to the error stream, three in all, yet Trace
    // still expects exit status 0.
    EXPECT_EQ(r.Err, "'(1' is not a valid integer value\n'(1' is not a valid integer value\n"
                     "'(1' is not a valid integer value\n");
}

TEST_F(LcdScreenPlay, CurrentLineStartsTheScriptThroughTheAnimatorsSetter) {
    const std::string script = "[]\n[]\n[]\n";
    EXPECT_EQ(Trace(script, {"--current-line", "1"}).front()["lineExecuted"], json::array({1}));
    // Line numbers count from 0, so the three-line script ends at 2 and a start at 7 is brought
    // down to that.
    EXPECT_EQ(Trace(script, {"--current-line", "7"}).front()["lineExecuted"], json::array({2})) << "clamped";
    const auto last = Trace(script, {"--current-line", "2"});
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0]["endCode"], 1);
}

TEST_F(LcdScreenPlay, InfoPanelSweepsTakeTheTimerOver) {
    const auto events =
        Trace("[infopaneloff(0);]\n[infopanelon(0);]\n[]\n", {"--set", "NoOfChars=3", "--line", "abc"});
    std::vector<std::string> handlers;
    for (const auto& e : events)
        handlers.push_back(e["handler"]);
    // Each sweep takes one step per character, here 3, between two script ticks: 1 + 3 + 1 + 3 + 1
    // = 9 events. The extra parentheses keep the macro from splitting the list at its commas.
    EXPECT_EQ(handlers, (std::vector<std::string>{"AnimationTick", "InfoPanelOffStep", "InfoPanelOffStep",
                                                  "InfoPanelOffStep", "AnimationTick", "InfoPanelOnStep",
                                                  "InfoPanelOnStep", "InfoPanelOnStep", "AnimationTick"}));
    ASSERT_EQ(events.size(), 9u);
    // The tick that starts the off sweep sets the column to the last one, 3 - 1 = 2, and the third
    // step leaves it at 0.
    EXPECT_EQ(events[0]["infoPanelColumn"], 2);
    EXPECT_EQ(events[3]["infoPanelColumn"], 0);
    // The sweep has overwritten all three visible characters with ff, while the two blanks behind
    // them are untouched. The on sweep brings abc back by its third step, event index 7.
    EXPECT_EQ(events[3]["displayLines"], json::array({"\\xff\\xff\\xff  "}));
    EXPECT_EQ(events[7]["displayLines"], json::array({"abc  "}));
    EXPECT_EQ(events[1]["lineExecuted"], json::array()) << "sweep steps run no script line";
}

TEST_F(LcdScreenPlay, FramesBeforeAndAfterEveryEventAndTheOutputAfterTheLast) {
    const std::string script = Write("script.txt", "[horzscroll(1);]\n");
    const RunResult r = Run({"play", "--script", script, "--line", "Hi", "--set", "AnimationRepeating=True",
                             "--events", "3", "--frames", "new/frames", "--output", "last.ppm"});
    // ASSERT, because the directory iterator below throws if the run failed before creating the
    // folder. The test does not create new/frames itself, so the tool has to make both levels.
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, "") << "no trace without --trace";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Path("new/frames")))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before the comparison.
    std::sort(names.begin(), names.end());
    // Three events give four frames: 0000 shows the state before the first event, and 0001 to 0003
    // the state after each one.
    EXPECT_EQ(names, (std::vector<std::string>{"frame-0000.png", "frame-0001.png", "frame-0002.png",
                                               "frame-0003.png"}));

    const auto first = tooltest::ReadPng(Path("new/frames/frame-0000.png"));
    const auto second = tooltest::ReadPng(Path("new/frames/frame-0001.png"));
    const auto last = tooltest::ReadPng(Path("new/frames/frame-0003.png"));
    EXPECT_EQ(first.Width, 157);
    EXPECT_EQ(first.Height, 28);
    EXPECT_NE(first.Data, second.Data) << "the text moved";
    // Only the pixel data is compared, since the two files differ in format; --output must match
    // the frame after the last event.
    EXPECT_EQ(tooltest::ReadPpm(Path("last.ppm")).Data, last.Data);
}

} // namespace
