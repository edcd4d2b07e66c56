// SPDX-License-Identifier: MIT
#include "AnimationFixture.h"
#include "CaseNames.h"
#include "LCDScreenTestAccess.h"
#include "tk/Exception.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using lcd::TAnimationStep;
using lcdtest::AnimationFixture;
using Strings = std::vector<std::string>;

using EngineTest = AnimationFixture;

// Drives scripts tick by tick on a hand-operated clock and checks what one tick does to the
// display, the position and the timer. A tick flips the blink phase, runs the statements of the
// animator's current line, reports the line number, moves the position on and repaints. The
// position lives in the animator, so whatever shares the animator shares its progress. Panel
// sweeps take the timer over for a while and then hand it back to the normal tick. Without an
// animator, a tick neither blinks nor paints.
TEST_F(EngineTest, WithoutAnAnimatorTicksDoNothing) {
    screen.SetAnimationEnabled(true);
    const int paints = screen.Paints;
    Ticks(3);
    EXPECT_FALSE(screen.BlinkPhase());
    EXPECT_EQ(screen.Paints, paints);
}

// With no lines there is no last line to pass, so the position stays at 0 and the end is not
// reported. Blinking and repainting go on as usual.
TEST_F(EngineTest, AnEmptyScriptBlinksReportsLineZeroAndNeverEnds) {
    RecordEvents();
    Start();
    const int paints = screen.Paints;
    Tick();
    EXPECT_TRUE(screen.BlinkPhase());
    Tick();
    EXPECT_FALSE(screen.BlinkPhase());
    Tick();
    EXPECT_EQ(events, (Strings{"line 0", "line 0", "line 0"}));
    EXPECT_EQ(screen.Paints, paints + 3);
    EXPECT_TRUE(screen.AnimationEnabled());
}

TEST_F(EngineTest, RunsTheWorkedExample) {
    Show({"ABCDEFGHIJ"});
    Script({"[]", "[]", "[HorzScroll(-2); setintensity( 64); gotoline(3);]", "[]", "[]", "[]"});
    RecordEvents();
    animator.SetCurrentLine(2);
    Start();
    const int paints = screen.Paints;
    Tick();
    EXPECT_EQ(Display(), Strings{"CDEFGHIJAB"});
    EXPECT_EQ(screen.Intensity(), 64);
    EXPECT_EQ(events, Strings{"line 3"});
    EXPECT_EQ(animator.CurrentLine(), 4);
    EXPECT_EQ(screen.Paints, paints + 1) << "the intensity shows with the tick's own repaint";
}

// The events expected from one tick and the position after it, for one argument of gotoline.
struct GotoCase {
    std::int32_t argument;
    Strings events;
    std::int16_t next;
};

class GotoLineTest : public AnimationFixture, public ::testing::WithParamInterface<GotoCase> {};

// Six lines; line 2 jumps.
TEST_P(GotoLineTest, LeadsWhereItsTableSays) {
    const GotoCase& c = GetParam();
    Script({"[]", "[]", "[gotoline(" + std::to_string(c.argument) + ");]", "[]", "[]", "[]"});
    RecordEvents();
    animator.SetCurrentLine(2);
    Start();
    Tick();
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(animator.CurrentLine(), c.next);
    EXPECT_EQ(screen.AnimationEnabled(), c.events.size() == 1) << "only the end of the script stops it";
}

// Targets past the end are held at the line count, 6, and the position then falls back to the last
// line, 5. The limit applies before the value is cut to 16 bits: 100000 gives 6 and not -31072.
INSTANTIATE_TEST_SUITE_P(Arguments, GotoLineTest,
                         ::testing::Values(GotoCase{3, {"line 3"}, 4}, GotoCase{0, {"line 0"}, 1},
                                           GotoCase{-1, {"line 65535"}, 0}, GotoCase{5, {"line 5", "end"}, 0},
                                           GotoCase{6, {"line 6"}, 5}, GotoCase{9, {"line 6"}, 5},
                                           GotoCase{100000, {"line 6"}, 5}, GotoCase{-2, {"line 65534"}, -1}),
                         [](const ::testing::TestParamInfo<GotoCase>& info) {
                             return testsupport::CaseName("argument", info.param.argument);
                         });

// The end is judged by the position after the jump. The last line moves it to -1, the advance
// makes it 0, and so the script loops without an end event or a stop, even though repeating is not
// set.
TEST_F(EngineTest, AJumpBackOnTheLastLineRepeatsWithoutEnding) {
    Script({"[]", "[gotoline(-1);]"});
    RecordEvents();
    Start();
    Ticks(4);
    EXPECT_EQ(events, (Strings{"line 0", "line 65535", "line 0", "line 65535"}));
    EXPECT_TRUE(screen.AnimationEnabled());
}

struct NoLineCase {
    std::int16_t position;
    std::string reported;
    std::int16_t next;
};

class NoLineTest : public AnimationFixture, public ::testing::WithParamInterface<NoLineCase> {};

// Each script line scrolls by one, so unchanged text proves that no line was run. The tick still
// reports the position, moves it and repaints.
TEST_P(NoLineTest, APositionThatNamesNoLineRunsAsAnEmptyLine) {
    const NoLineCase& c = GetParam();
    Show({"ABCDEFGHIJ"});
    Script({"[horzscroll(1);]", "[horzscroll(1);]", "[horzscroll(1);]"});
    RecordEvents();
    Start();
    animator.SetCurrentLine(c.position);
    const int paints = screen.Paints;
    Tick();
    EXPECT_EQ(Display(), Strings{"ABCDEFGHIJ"});
    EXPECT_EQ(events, Strings{c.reported});
    EXPECT_EQ(animator.CurrentLine(), c.next);
    EXPECT_EQ(screen.Paints, paints + 1);
}

INSTANTIATE_TEST_SUITE_P(Positions, NoLineTest,
                         ::testing::Values(NoLineCase{-2, "line 65534", -1}, NoLineCase{-1, "line 65535", 0},
                                           NoLineCase{3, "line 3", 2}),
                         [](const ::testing::TestParamInfo<NoLineCase>& info) {
                             return testsupport::CaseName("position", info.param.position);
                         });

// The position is back at 0 and the animation is off before the handler runs, so the handler sees
// the final state and what it sets is not overwritten by the stop.
TEST_F(EngineTest, TheEndOfAScriptStopsAndRewindsBeforeOnEndCode) {
    Script({"[]", "[]"});
    RecordEvents();
    std::vector<std::pair<int, bool>> atEnd;
    // Takes the place of the recording handler, to note the position and the enabled state along
    // with the event.
    animator.OnEndCode = [&](lcd::TLCDAnimator& sender) {
        EXPECT_EQ(&sender, &animator);
        events.push_back("end");
        atEnd.emplace_back(animator.CurrentLine(), screen.AnimationEnabled());
    };
    Start();
    Ticks(2);
    EXPECT_EQ(events, (Strings{"line 0", "line 1", "end"}));
    EXPECT_EQ(atEnd, (std::vector<std::pair<int, bool>>{{0, false}}));
    EXPECT_FALSE(clock.DeliverNext()) << "the timer is stopped";

    // Enabled again, it starts from the first line; repeating, it ends after every pass and goes on.
    events.clear();
    screen.SetAnimationRepeating(true);
    screen.SetAnimationEnabled(true);
    Ticks(4);
    EXPECT_EQ(events, (Strings{"line 0", "line 1", "end", "line 0", "line 1", "end"}));
    // This list was not cleared with the events, so its first entry is still from the pass that
    // stopped. The two repeating passes find the animation enabled.
    EXPECT_EQ(atEnd, (std::vector<std::pair<int, bool>>{{0, false}, {0, true}, {0, true}}));
    EXPECT_TRUE(screen.AnimationEnabled());
}

TEST_F(EngineTest, AZeroDelayStopsTheTicksUntilANewDelay) {
    Script({"[animationdelay(0);]", "[]", "[]"});
    RecordEvents();
    Start();
    Tick();
    EXPECT_EQ(screen.AnimationDelay(), 0u);
    EXPECT_TRUE(screen.AnimationEnabled());
    EXPECT_FALSE(clock.DeliverNext());
    const auto stoppedAt = clock.Now();
    screen.SetAnimationDelay(40);
    Tick();
    EXPECT_EQ(clock.Now(), stoppedAt + 40);
    EXPECT_EQ(events, (Strings{"line 0", "line 1"}));
}

TEST_F(EngineTest, ArgumentsAreCutToTheirWidths) {
    // All three texts are 60 characters long. The leading b and c mark where a rotated text
    // begins.
    const std::string a(60, 'a'), b = "b" + std::string(59, '-'), c = "c" + std::string(59, '=');
    Show({a, b, c});
    Script({"[setintensity(200); animationdelay(-1); vertscroll(257); horzscroll(200);]", "[]"});
    Start();
    Tick();
    // 200 does not fit a signed 8-bit value and becomes 200 - 256 = -56. The delay is unsigned and
    // 32 bits wide, so -1 becomes its largest value.
    EXPECT_EQ(screen.Intensity(), -56);
    EXPECT_EQ(screen.AnimationDelay(), 4294967295u);
    // vertscroll(257) is one step down; horzscroll(200) is 56 to the left, on the one shown line.
    EXPECT_EQ(Display(), (Strings{c.substr(56) + c.substr(0, 56), a, b}));
}

TEST_F(EngineTest, TheStatementCountIsEightBit) {
    Show({"ABCDEFGHIJ"});
    std::string line = "[";
    // 257 wraps to 1 in eight bits. If all of the statements ran, the ten characters would turn by
    // 7 and read DEFGHIJABC.
    for (int i = 0; i < 257; ++i)
        line += "horzscroll(1);";
    Script({line + "]", "[]"});
    Start();
    Tick();
    EXPECT_EQ(Display(), Strings{"JABCDEFGHI"}) << "257 statements count as 1";
}

// Statements run in the order written, so the reset discards the scroll before it. It repaints on
// its own, which makes two paints with the one that closes the tick.
TEST_F(EngineTest, AResetAfterAScrollUndoesItWithinTheTick) {
    Show({"ABCDEFGHIJ"});
    Script({"[horzscroll(3); resetdisplay(0);]", "[]"});
    Start();
    const Strings shown = Display();
    const int paints = screen.Paints;
    Tick();
    EXPECT_EQ(Display(), shown);
    EXPECT_EQ(screen.Paints, paints + 2);
}

// The whole line is converted before any of it runs: the faulty second statement keeps the valid
// scroll before it from happening. The blink phase flips earlier in the tick and therefore changes
// even on failure.
TEST_F(EngineTest, AFailingLineRunsNothingAndFailsAgainOnTheNextTick) {
    Show({"ABCDEFGHIJ"});
    Script({"[horzscroll(1); resetdisplay;]", "[]"});
    RecordEvents();
    Start();
    const Strings shown = Display();
    const int paints = screen.Paints;
    try {
        clock.DeliverNext();
        FAIL() << "the conversion error must leave the tick";
    } catch (const tk::EConvertError& e) {
        EXPECT_STREQ(e.what(), "'' is not a valid integer value");
    }
    EXPECT_TRUE(screen.BlinkPhase());
    EXPECT_EQ(Display(), shown);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(animator.CurrentLine(), 0);
    EXPECT_EQ(screen.Paints, paints);
    // The timer stays scheduled and the position has not moved, so the next tick meets the same
    // line and throws again.
    EXPECT_TRUE(clock.Scheduled(screen.AnimationTimer()));
    EXPECT_THROW(clock.DeliverNext(), tk::EConvertError);
    EXPECT_FALSE(screen.BlinkPhase());
}

TEST_F(EngineTest, ANestedMessageLoopInAnEventHandlerLeavesTheTickSound) {
    Show({"ABCDEFGHIJ"});
    Script({"[horzscroll(-1);]", "[horzscroll(-2); setintensity(5);]", "[]"});
    RecordEvents();
    bool nested = false;
    // Replaces the recording handler for lines only; the end of the script is still recorded by
    // the other one.
    animator.OnLineExecuted = [&](lcd::TLCDAnimator&, std::uint16_t line) {
        events.push_back("line " + std::to_string(line));
        // Without this guard the nested tick, which calls the same handler, would start yet
        // another tick from within it.
        if (!nested) {
            nested = true;
            animator.SetCurrentLine(1);
            ASSERT_TRUE(clock.DeliverNext()); // a tick inside this tick, on another line
        }
    };
    Start();
    Tick();
    // Outer line 0, nested line 1; the outer tick then moves on from where the nested one left off.
    EXPECT_EQ(events, (Strings{"line 0", "line 1", "end"}));
    // Left by 1 in the outer tick and by 2 in the nested one makes 3. The nested tick leaves the
    // position at 2, the last line, and the outer advance from there ends the script and rewinds
    // it to 0.
    EXPECT_EQ(Display(), Strings{"DEFGHIJABC"});
    EXPECT_EQ(screen.Intensity(), 5);
    EXPECT_EQ(animator.CurrentLine(), 0);
    EXPECT_FALSE(screen.BlinkPhase()) << "flipped by both ticks";
}

// After the line event the tick must check that it still has an animator before it advances. The
// display drops its pointer when the component is destroyed, and the tick still closes with its
// one repaint.
TEST_F(EngineTest, AnEventHandlerMayDestroyTheAnimator) {
    Script({"[]", "[]"});
    animator.OnLineExecuted = [&](lcd::TLCDAnimator&, std::uint16_t) {
        form.DestroyComponent(animator);
    };
    Start();
    const int paints = screen.Paints;
    Tick();
    EXPECT_EQ(screen.LCDAnimator(), nullptr);
    EXPECT_EQ(screen.Paints, paints + 1);
}

TEST_F(EngineTest, OneAnimatorDrivesTwoDisplays) {
    auto& second = form.Make<lcdtest::CountingScreen>();
    Show({"ABCDEFGHIJ"});
    second.Lines().Assign({"ABCDEFGHIJ"});
    Script({"[horzscroll(1);]", "[horzscroll(1);]", "[horzscroll(1);]"});
    RecordEvents();
    Start();
    second.SetLCDAnimator(&animator);
    second.SetAnimationDelay(100);
    second.SetAnimationEnabled(true);
    Ticks(3); // first, second, first again
    EXPECT_EQ(events, (Strings{"line 0", "line 1", "line 2", "end"}));
    EXPECT_EQ(Display(), Strings{"IJABCDEFGH"});
    EXPECT_EQ(second.DisplayLines().Strings(), Strings{"JABCDEFGHI"});
    EXPECT_FALSE(screen.AnimationEnabled()) << "the display that ran the last line stops";
    EXPECT_TRUE(second.AnimationEnabled());
}

// The error must reach the caller, and neither the display nor its timer may claim to be running
// afterwards.
TEST_F(EngineTest, StartingWithoutAFreeTimerFails) {
    clock.SetCapacity(0);
    screen.SetLCDAnimator(&animator);
    try {
        screen.SetAnimationEnabled(true);
        FAIL() << "no timer was free";
    } catch (const tk::EOutOfResources& e) {
        EXPECT_STREQ(e.what(), "Not enough timers available");
    }
    EXPECT_FALSE(screen.AnimationEnabled()) << "a timer that did not start leaves the property as it was";
    EXPECT_FALSE(screen.AnimationTimer().Enabled());
}

TEST_F(EngineTest, ADelayTheTimerRefusesLeavesTheDelayAsItWas) {
    screen.SetAnimationDelay(0); // an enabled timer without interval holds no timer of the service
    screen.SetAnimationEnabled(true);
    // Set only now, because enabling with a zero delay needed no timer. The first real delay is
    // what asks for one.
    clock.SetCapacity(0);
    EXPECT_THROW(screen.SetAnimationDelay(100), tk::EOutOfResources);
    EXPECT_EQ(screen.AnimationDelay(), 0u);
    EXPECT_EQ(screen.AnimationTimer().Interval(), 0u);
    clock.SetCapacity(std::nullopt);
    // If the refused call had stored 100, this one would look like no change and the timer would
    // keep its interval of 0.
    screen.SetAnimationDelay(100); // not taken for an unchanged value
    EXPECT_EQ(screen.AnimationTimer().Interval(), 100u);
}

// --- Sweeps driven by the timer

struct SweepCase {
    std::string line;
    std::uint8_t chars;
    TAnimationStep during;
    int events; // including the tick that starts it
};

class SweepTest : public AnimationFixture, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(SweepTest, TakesOneEventPerPositionThenHandsTheTimerBack) {
    const SweepCase& c = GetParam();
    screen.SetNoOfChars(c.chars);
    Script({c.line, "[]", "[]"});
    RecordEvents();
    Start();
    Tick();
    EXPECT_EQ(events, Strings{"line 0"});
    const int column = screen.InfoPanelColumn();
    // Starts at 1 because the tick above was the first event and has already taken the first step.
    for (int i = 1; i < c.events; ++i) {
        ASSERT_EQ(screen.AnimationHandler(), c.during) << "event " << i + 1;
        EXPECT_EQ(screen.InfoPanelColumn(), column + i - 1);
        Tick();
    }
    EXPECT_EQ(screen.AnimationHandler(), TAnimationStep::AnimationTick);
    EXPECT_EQ(screen.InfoPanelColumn(), 0);
    EXPECT_TRUE(screen.BlinkPhase()) << "sweep steps do not blink";
    EXPECT_EQ(events, Strings{"line 0"});
    Tick();
    EXPECT_EQ(events, (Strings{"line 0", "line 1"}));
}

// A sweep takes one event more than the display has characters: 11 for 10, the last one clearing
// the position behind the text. With 255 characters it takes 256 events and the column climbs to
// 256, more than eight bits hold.
INSTANTIATE_TEST_SUITE_P(
    Sweeps, SweepTest,
    ::testing::Values(SweepCase{"[infopanelon(0);]", 10, TAnimationStep::InfoPanelOnStep, 11},
                      SweepCase{"[infopaneloff(7);]", 10, TAnimationStep::InfoPanelOffStep, 11},
                      // One reveal step, then the cover sweep from position 2, both in the starting tick.
                      SweepCase{"[infopanelon(0); infopaneloff(0);]", 10, TAnimationStep::InfoPanelOffStep,
                                10},
                      SweepCase{"[infopaneloff(0);]", 1, TAnimationStep::InfoPanelOffStep, 2},
                      SweepCase{"[infopanelon(0);]", 254, TAnimationStep::InfoPanelOnStep, 255},
                      SweepCase{"[infopanelon(0);]", 255, TAnimationStep::InfoPanelOnStep, 256}),
    [](const ::testing::TestParamInfo<SweepCase>& info) {
        return testsupport::CaseName(info.param.line, "on", static_cast<int>(info.param.chars), "chars");
    });

// The sweep writes the text of Lines over whatever the display holds, with blanks where a line is
// shorter or missing. It covers the 10 characters and one blank after them, so the X at position
// 11 goes while YZ stays. "abc" grows to take the new text.
TEST_F(EngineTest, ARevealSweepLeavesTheTextOfLines) {
    screen.SetNoOfLines(3);
    Show({"HELLO", "ABCDEFGHIJKLMN"});
    Script({"[infopanelon(0);]", "[]"});
    Start();
    lcd::TLCDScreenTestAccess::DisplayLines(screen).Assign(
        {"0123456789XYZ", "abc", ""}); // as scrolling may have left it
    Ticks(11);
    EXPECT_EQ(screen.AnimationHandler(), TAnimationStep::AnimationTick);
    EXPECT_EQ(Display(), (Strings{"HELLO      YZ", "ABCDEFGHIJ ", std::string(11, ' ')}));
}

// Covered positions become 0xFF, and the closing event adds a blank. With 13 characters that blank
// replaces the one at position 11; with exactly 11 it is appended and the X stays. The fourth line
// is beyond the three shown and is left alone.
TEST_F(EngineTest, ACoverSweepLeavesFullCells) {
    screen.SetNoOfLines(3);
    Script({"[infopaneloff(0);]", "[]"});
    Start();
    lcd::TLCDScreenTestAccess::DisplayLines(screen).Assign({"0123456789XYZ", "0123456789X", "", "not shown"});
    Ticks(11);
    const std::string full(10, '\xff');
    EXPECT_EQ(Display(), (Strings{full + " YZ", full + "X ", full + " ", "not shown"}));
}

// Disabling keeps both the step and the column. Three ticks bring the column to 4, and after the
// pause two more bring it to 6.
TEST_F(EngineTest, ASweepPausesWithTheTimerAndEndsWhenTheDisplayShrinks) {
    Script({"[infopanelon(0);]", "[]"});
    Start();
    Ticks(3);
    screen.SetAnimationEnabled(false);
    EXPECT_FALSE(clock.DeliverNext());
    screen.SetAnimationEnabled(true);
    EXPECT_EQ(screen.InfoPanelColumn(), 4);
    Ticks(2);
    ASSERT_EQ(screen.InfoPanelColumn(), 6);
    // Fewer characters than the sweep has passed: its next step is its last.
    screen.SetNoOfChars(3);
    // Column 6 is already past the 3 characters left, so the sweep must test for passing the
    // width, not for meeting it exactly.
    Tick();
    EXPECT_EQ(screen.AnimationHandler(), TAnimationStep::AnimationTick);
    EXPECT_EQ(screen.InfoPanelColumn(), 0);
}

} // namespace
