// SPDX-License-Identifier: MIT
#include "AnimationFixture.h"
#include "CaseNames.h"
#include "LCDScreenTestAccess.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace {

using lcd::TAnimationStep;
using lcd::TLCDAnimator;
using lcdtest::AnimationFixture;

// Checks the animator's script position and error mark on their own, then the link between a
// display and its animator. The link tests are about which side is destroyed or relinked first: a
// display must forget an animator that goes, and an animator must not reach a display that has
// gone. Tests on the fixture set up the text and script first, call Start to link and run the
// timer, and then move the display one timer event at a time. The box text here is what
// DesignStateTest expects when a script marked faulty is linked in design state.
const char* const Warning = "Code synthax error(s) detected in this TLCDAnimator.\r\n\r\nContinue anyway?";

// The fields follow the order of the steps: `before` is set on a long script, the script is cut to
// `lines`, `written` is set, and `stored` is what must be read back.
struct ClampCase {
    int lines;
    std::int16_t before; // reached while the script was long enough
    std::int16_t written;
    std::int16_t stored;
};

class CurrentLineTest : public ::testing::TestWithParam<ClampCase> {};

// With 5 lines, 7 lies beyond one past the end and becomes the last line, 4, while 5 is exactly
// one past the end and stays. Negative values pass unchanged, so -3 is stored as -3. With no lines
// at all, 1 becomes 0 and not -1.
TEST_P(CurrentLineTest, OnlyValuesBeyondOnePastTheEndAreClamped) {
    const ClampCase& c = GetParam();
    TLCDAnimator animator;
    animator.Code().Assign(std::vector<std::string>(100, "[]"));
    // Set while there are 100 lines, because a short script would clamp it: the position 9 of the
    // last two rows could not be reached on an empty one.
    animator.SetCurrentLine(c.before);
    animator.Code().Assign(std::vector<std::string>(static_cast<std::size_t>(c.lines), "[]"));
    // In the row {0, 9, 9, 9} this writes the value already held, so 9 survives although the
    // script is empty. A different value out of range, as in {0, 0, 1, 0}, is clamped.
    animator.SetCurrentLine(c.written);
    EXPECT_EQ(animator.CurrentLine(), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Values, CurrentLineTest,
                         ::testing::Values(ClampCase{5, 0, 7, 4}, ClampCase{5, 0, 5, 5},
                                           ClampCase{5, 0, -3, -3}, ClampCase{5, 0, 32767, 4},
                                           ClampCase{0, 0, 1, 0}, ClampCase{0, 9, 0, 0},
                                           // The present value is kept as it is, even if it names no line.
                                           ClampCase{0, 9, 9, 9}),
                         [](const ::testing::TestParamInfo<ClampCase>& info) {
                             // The test framework needs a unique name for each row. The three
                             // inputs together differ in every row, so the expected value is left
                             // out.
                             return testsupport::CaseName(info.param.lines, "lines from", info.param.before,
                                                          "to", info.param.written);
                         });

TEST(AnimatorTest, NewCodeKeepsPositionAndErrorMarkAndAboutIsFixed) {
    TLCDAnimator animator;
    EXPECT_TRUE(animator.Code().Empty());
    EXPECT_FALSE(animator.CodeErrorFound());
    EXPECT_EQ(animator.CurrentLine(), 0);
    animator.Code().Assign({"[a(1);]", "[b(2);]", "[c(3);]"});
    animator.SetCurrentLine(2);
    animator.SetCodeErrorFound(true);
    // One line replaces three while the position is 2, beyond the one past the end that a write
    // would allow. Replacing the script does not clamp the position; only SetCurrentLine does.
    animator.SetCode(tk::TStringList({"[x(1);]"}));
    EXPECT_EQ(animator.Code().Strings(), std::vector<std::string>{"[x(1);]"});
    EXPECT_EQ(animator.CurrentLine(), 2);
    EXPECT_TRUE(animator.CodeErrorFound());
    // The setter accepts any text and the property still reads the fixed one.
    animator.SetAbout("something else");
    EXPECT_EQ(animator.About(), "About LCDAnimator");
}

using LinkTest = AnimationFixture;

TEST_F(LinkTest, DestroyingAnAnimatorOfTheSameOwnerClearsTheLink) {
    Script({"[horzscroll(1);]"});
    Start();
    // From here the fixture's `animator` reference dangles, so the rest of the test asks only the
    // display.
    form.DestroyComponent(animator);
    EXPECT_EQ(screen.LCDAnimator(), nullptr);
    const int paints = screen.Paints;
    // Losing the animator does not stop the timer: Tick fails the test when no event is due, so
    // this also shows that the animation is still enabled.
    Tick();
    EXPECT_FALSE(screen.BlinkPhase()) << "a tick without animator does nothing";
    EXPECT_EQ(screen.Paints, paints);
}

// Covers an animator owned by another form and one with no owner. In neither case does the
// display's own form destroy the animator, so the notice cannot depend on a common owner.
TEST_F(LinkTest, DestroyingAnAnimatorOfAnotherOwnerClearsTheLink) {
    tk::TComponent otherForm;
    auto& foreign = otherForm.Make<TLCDAnimator>();
    screen.SetLCDAnimator(&foreign);
    otherForm.DestroyComponent(foreign);
    EXPECT_EQ(screen.LCDAnimator(), nullptr);

    auto unowned = std::make_unique<TLCDAnimator>();
    screen.SetLCDAnimator(unowned.get());
    unowned.reset();
    EXPECT_EQ(screen.LCDAnimator(), nullptr);
}

TEST_F(LinkTest, TheLinkFollowsRelinkingAndUnlinking) {
    auto first = std::make_unique<TLCDAnimator>();
    auto second = std::make_unique<TLCDAnimator>();
    screen.SetLCDAnimator(first.get());
    screen.SetLCDAnimator(second.get());
    // The display is linked to `second` by now, so the end of `first` must leave that link alone.
    // Clearing the link on any animator's removal would fail here.
    first.reset();
    EXPECT_EQ(screen.LCDAnimator(), second.get()) << "the old animator's removal is none of ours";
    screen.SetLCDAnimator(nullptr);
    second.reset();
    EXPECT_EQ(screen.LCDAnimator(), nullptr);
}

// A display that records the removal notices it hears.
class NoticeScreen : public lcd::TLCDScreen {
public:
    // The list is held by reference and belongs to the test, so what was heard can still be read
    // after the display is destroyed.
    explicit NoticeScreen(std::vector<const tk::TComponent*>& heard) : heard_(heard) {}
    // Records the component before the base class acts on the notice, and without looking at the
    // operation, so an empty list means that no notice of any kind arrived.
    void Notification(tk::TComponent& component, tk::TOperation operation) override {
        heard_.push_back(&component);
        lcd::TLCDScreen::Notification(component, operation);
    }

private:
    std::vector<const tk::TComponent*>& heard_;
};

// The reverse order of destruction: the display goes first and the animator must drop its record
// of it. The timer service is set up before the first display because a display creates its timer
// on construction.
TEST(LinkLifetimeTest, ADisplayThatGoesBeforeAnAnimatorOfAnotherOwnerLeavesNoLinkBehind) {
    tk::VirtualTimerService clock;
    tk::ScopedTimerService timers{clock};
    std::vector<const tk::TComponent*> heard;
    auto animator = std::make_unique<TLCDAnimator>();
    // An optional builds its value in its own storage, so the second emplace puts the new display
    // at the old one's address. A stale pointer in the animator would then reach a live object
    // that records the call, which makes the failure visible.
    std::optional<NoticeScreen> screen;
    screen.emplace(heard);
    screen->SetLCDAnimator(animator.get());
    EXPECT_EQ(lcd::TLCDScreenTestAccess::AnimatorComponent(*screen), animator.get());
    screen.reset();
    // A new display in the same place: a removal notice left behind by the old one would now reach it.
    screen.emplace(heard);
    EXPECT_EQ(screen->LCDAnimator(), nullptr);
    // The script is changed and the animator destroyed while the display it was linked to no
    // longer exists; neither may reach the new one, which was never linked.
    animator->Code().Add("[]");
    animator.reset();
    EXPECT_TRUE(heard.empty()) << "the animator's removal reached a display that had gone";
}

TEST_F(LinkTest, UnlinkingForgetsTheAnimatorOnBothSides) {
    screen.SetLCDAnimator(&animator);
    screen.SetLCDAnimator(nullptr);
    EXPECT_EQ(screen.LCDAnimator(), nullptr);
    EXPECT_EQ(lcd::TLCDScreenTestAccess::AnimatorComponent(screen), nullptr);
}

// The first three fields are the situation and the last two the outcome. Where no box is expected
// the answer is still mrAbort, so a question asked by mistake would refuse the link and show up
// twice.
struct DesignCase {
    bool designing;
    bool codeErrorFound;
    tk::TModalResult answer;
    bool boxShown;
    bool linked;
};

class DesignStateTest : public AnimationFixture, public ::testing::WithParamInterface<DesignCase> {};

// A second animator is linked first, so that a refused link has something to fall back on. Abort
// must leave both that link and the sweep as they were; Ignore, or no question at all, links the
// new animator and sets the handler back to AnimationTick.
TEST_P(DesignStateTest, WarnsOnlyInDesignStateAboutAScriptMarkedFaulty) {
    const DesignCase& c = GetParam();
    form.SetDesigning(c.designing);
    TLCDAnimator& previous = form.Make<TLCDAnimator>();
    screen.SetLCDAnimator(&previous);
    lcd::TLCDScreenTestAccess::SetAnimationHandler(screen,
                                                   TAnimationStep::InfoPanelOffStep); // a sweep in progress
    animator.SetCodeErrorFound(c.codeErrorFound);
    // Queued before linking, because the box is answered inside SetLCDAnimator.
    boxes.Answers = {c.answer};

    screen.SetLCDAnimator(&animator);

    if (c.boxShown) {
        ASSERT_EQ(boxes.Boxes.size(), 1u);
        EXPECT_EQ(boxes.Boxes[0].Text, Warning);
        EXPECT_EQ(boxes.Boxes[0].Type, tk::TMsgDlgType::mtWarning);
        EXPECT_EQ(boxes.Boxes[0].Buttons,
                  (std::vector<tk::TMsgDlgBtn>{tk::TMsgDlgBtn::mbAbort, tk::TMsgDlgBtn::mbIgnore}));
    } else {
        EXPECT_TRUE(boxes.Boxes.empty());
    }
    EXPECT_EQ(screen.LCDAnimator(), c.linked ? &animator : &previous);
    EXPECT_EQ(screen.AnimationHandler(),
              c.linked ? TAnimationStep::AnimationTick : TAnimationStep::InfoPanelOffStep);
    // The linked one stays linked: relinking it asks nothing.
    boxes.Boxes.clear();
    // In the mrIgnore row the linked animator is still marked faulty and the form is still
    // designing, so only its being linked already keeps a second box away.
    screen.SetLCDAnimator(screen.LCDAnimator());
    EXPECT_TRUE(boxes.Boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Answers, DesignStateTest,
                         ::testing::Values(DesignCase{true, true, tk::TModalResult::mrAbort, true, false},
                                           DesignCase{true, true, tk::TModalResult::mrIgnore, true, true},
                                           DesignCase{true, false, tk::TModalResult::mrAbort, false, true},
                                           DesignCase{false, true, tk::TModalResult::mrAbort, false, true}),
                         [](const ::testing::TestParamInfo<DesignCase>& info) {
                             // The answer appears as its number, which keeps the two rows apart
                             // that differ in nothing else.
                             return testsupport::CaseName(info.param.designing ? "designing" : "running",
                                                          info.param.codeErrorFound ? "error found"
                                                                                    : "no error",
                                                          "answer", static_cast<int>(info.param.answer));
                         });

// One tick brings the sweep to column 2. Linking another animator puts the column at 0 and the
// handler at AnimationTick, but does not repaint, stop the animation or touch the old animator's
// position.
TEST_F(LinkTest, LinkingResetsTheEngineButNotTheTextOrTheScriptPosition) {
    Show({"ABCDEFGHIJ"});
    Script({"[infopaneloff(0);]", "[]", "[]"});
    Start();
    Tick(); // starts a cover sweep: position 1 done
    ASSERT_EQ(screen.AnimationHandler(), TAnimationStep::InfoPanelOffStep);
    ASSERT_EQ(screen.InfoPanelColumn(), 2);
    // Taken after the tick, so it holds the partly swept text; a reload from Lines would differ
    // from it.
    const auto swept = Display();
    const int paints = screen.Paints;

    TLCDAnimator& other = form.Make<TLCDAnimator>();
    screen.SetLCDAnimator(&other);
    EXPECT_EQ(screen.InfoPanelColumn(), 0);
    EXPECT_EQ(screen.AnimationHandler(), TAnimationStep::AnimationTick);
    EXPECT_EQ(Display(), swept) << "DisplayLines is padded where it stands, not taken from Lines again";
    EXPECT_EQ(screen.Paints, paints);
    EXPECT_TRUE(screen.AnimationEnabled());
    EXPECT_EQ(animator.CurrentLine(), 1);
}

// Unlike linking, unlinking leaves column 2 and the step handler in place. The sweep needs no
// script to go on: ten more ticks bring the column back to 0 and the handler to AnimationTick.
TEST_F(LinkTest, UnlinkingLetsARunningSweepFinish) {
    Show({"ABCDEFGHIJ"});
    Script({"[infopanelon(0);]", "[]"});
    Start();
    Tick();
    screen.SetLCDAnimator(nullptr);
    EXPECT_EQ(screen.InfoPanelColumn(), 2);
    EXPECT_EQ(screen.AnimationHandler(), TAnimationStep::InfoPanelOnStep);
    Ticks(10);
    EXPECT_EQ(screen.InfoPanelColumn(), 0);
    EXPECT_EQ(screen.AnimationHandler(), TAnimationStep::AnimationTick);
}

} // namespace
