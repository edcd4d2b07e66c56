// SPDX-License-Identifier: MIT
#include "lcd/LCDScreen.h"

#include "AnimationFixture.h"
#include "LCDScreenTestAccess.h"
#include "TestServices.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using lcd::TLCDScreen;
using lcdtest::CountingScreen;

// Checks the state rules of the screen control without looking at a single pixel: its start
// values, which writes repaint at once, which are refused, and how an outside size and the
// character and line counts are kept in step. Tests write through a setter, then read back the
// getters, the paint counter of CountingScreen and the boxes collected by the recording message
// service. Paints adds up from write to write, so a test sets it to zero just before the step it
// measures.
class LCDScreenModel : public testsupport::ServicesTest {
protected:
    // Shorter names for the services of the base fixture. The base is built before these members,
    // so the services are already in place when the references are bound and the screen is
    // constructed.
    tk::VirtualTimerService& clock = timers;
    tk::RecordingMessageService& boxes = messages;
    CountingScreen screen;
};

TEST_F(LCDScreenModel, ConstructionGivesTheStatedStartState) {
    // Follows from the other start values: 10 cells of 14 pixels, 9 gaps of CharSpacing 1,
    // BorderSpace 3 on both sides and 2 pixels of frame, so 140 + 9 + 6 + 2 = 157. Changing one of
    // those defaults moves this number too.
    EXPECT_EQ(screen.Width(), 157);
    // One line of 20 pixels plus the same 6 and 2 gives 28; LineSpacing adds nothing while there
    // is a single line.
    EXPECT_EQ(screen.Height(), 28);
    EXPECT_EQ(screen.NoOfChars(), 10);
    EXPECT_EQ(screen.NoOfLines(), 1);
    EXPECT_EQ(screen.PixelWidth(), 2);
    EXPECT_EQ(screen.PixelHeight(), 2);
    EXPECT_EQ(screen.CharSpacing(), 1);
    EXPECT_EQ(screen.LineSpacing(), 1);
    EXPECT_EQ(screen.PixelSpacing(), 1);
    EXPECT_EQ(screen.BorderSpace(), 3);
    EXPECT_EQ(screen.BorderStyle(), lcd::TLCDBorder::bsLowered);
    EXPECT_EQ(screen.BorderColor(), tk::clBlack);
    EXPECT_EQ(screen.Color(), tk::clSilver);
    EXPECT_EQ(screen.PixelOn(), tk::clBlack);
    EXPECT_EQ(screen.PixelOff(), 0xAAAAAA);
    EXPECT_EQ(screen.Intensity(), 127);
    EXPECT_EQ(screen.PixelSize(), lcd::TPixelSize::pixCustom);
    EXPECT_EQ(screen.PixelShape(), lcd::TPixelShape::psSquare);
    EXPECT_EQ(screen.DotMatrix(), lcd::TDotMatrix::mat5x7);
    EXPECT_TRUE(screen.DotMatrixBorders().Empty());
    EXPECT_TRUE(screen.SpecialEffects().Empty());
    EXPECT_EQ(screen.HorzScrollMode(), lcd::THorzScrollMode::smIndependant);
    // The colour drawn for lit dots is not PixelOn itself: black PixelOn gives 3, 3, 3 here. A
    // pixel comparison therefore has to ask LitColor.
    EXPECT_EQ(screen.LitColor(), tk::RGB(3, 3, 3));
    EXPECT_EQ(screen.UnlitColor(), 0xAAAAAA);
    EXPECT_EQ(screen.DotColumns(), 5);
    EXPECT_EQ(screen.DotRows(), 7);
    // 5 dot columns of 2 pixels with 4 gaps of PixelSpacing 1 make 14; the 7 rows make 14 + 6 = 20
    // in the same way.
    EXPECT_EQ(screen.UnlitCell().Width(), 14);
    EXPECT_EQ(screen.LitCell().Height(), 20);
    EXPECT_EQ(screen.LastWidth(), 157);
    EXPECT_EQ(screen.LastHeight(), 28);
    EXPECT_EQ(screen.AnimationDelay(), 250u);
    EXPECT_FALSE(screen.AnimationEnabled());
    EXPECT_FALSE(screen.AnimationRepeating());
    EXPECT_EQ(screen.AnimationTimer().Interval(), 250u);
    EXPECT_FALSE(screen.AnimationTimer().Enabled());
    EXPECT_EQ(screen.AnimationHandler(), lcd::TAnimationStep::AnimationTick);
    EXPECT_EQ(screen.InfoPanelColumn(), 0);
    EXPECT_FALSE(screen.BlinkPhase());
    EXPECT_EQ(screen.LCDAnimator(), nullptr);
    EXPECT_TRUE(screen.Lines().Empty());
    EXPECT_TRUE(screen.DisplayLines().Empty());
    EXPECT_EQ(screen.About(), "About LCDScreen");
    EXPECT_EQ(screen.Paints, 0) << "construction paints nothing";
    EXPECT_TRUE(boxes.Boxes.empty());
    EXPECT_EQ(clock.ScheduledCount(), 0u) << "the animation timer never starts during construction";
}

// One row of the setter table. The written value has to differ from the start value, otherwise the
// first write would already count as no change and paint nothing.
struct SetterCase {
    const char* name;
    std::function<void(TLCDScreen&)> write;
    int paints;     // while no animation runs
    int animPaints; // while AnimationEnabled is true
};

// One write of a new value: how often it repaints at once. A second write of the same value does nothing.
TEST_F(LCDScreenModel, EachSetterRepaintsAsItsPropertySaysAndAnEqualValueDoesNothing) {
    using namespace lcd;
    // The counts fall into three groups. Border, character and line spacing, count, shape and
    // scroll mode writes paint in both states. Color, Intensity, PixelOn, PixelOff and
    // SpecialEffects paint at once only while no animation runs. Dot size, dot matrix,
    // PixelSpacing and the two animation values cause no immediate paint in either state.
    const std::vector<SetterCase> cases = {
        {"AnimationDelay", [](TLCDScreen& s) { s.SetAnimationDelay(100); }, 0, 0},
        {"AnimationRepeating", [](TLCDScreen& s) { s.SetAnimationRepeating(true); }, 0, 0},
        {"BorderColor", [](TLCDScreen& s) { s.SetBorderColor(tk::clRed); }, 1, 1},
        {"BorderSpace", [](TLCDScreen& s) { s.SetBorderSpace(5); }, 1, 1},
        {"BorderStyle", [](TLCDScreen& s) { s.SetBorderStyle(TLCDBorder::bsSingle); }, 1, 1},
        {"CharSpacing", [](TLCDScreen& s) { s.SetCharSpacing(2); }, 1, 1},
        {"Color", [](TLCDScreen& s) { s.SetColor(tk::clBlack); }, 1, 0},
        {"DotMatrix", [](TLCDScreen& s) { s.SetDotMatrix(TDotMatrix::mat7x9); }, 0, 0},
        {"DotMatrixBorders", [](TLCDScreen& s) { s.SetDotMatrixBorders({TDotMatrixBorder::mbLeft}); }, 0, 0},
        {"HorzScrollMode", [](TLCDScreen& s) { s.SetHorzScrollMode(THorzScrollMode::smDependant); }, 1, 1},
        {"Intensity", [](TLCDScreen& s) { s.SetIntensity(64); }, 1, 0},
        {"LineSpacing", [](TLCDScreen& s) { s.SetLineSpacing(3); }, 1, 1},
        {"NoOfLines", [](TLCDScreen& s) { s.SetNoOfLines(2); }, 1, 1},
        {"NoOfChars", [](TLCDScreen& s) { s.SetNoOfChars(12); }, 1, 1},
        {"PixelHeight", [](TLCDScreen& s) { s.SetPixelHeight(3); }, 0, 0},
        {"PixelWidth", [](TLCDScreen& s) { s.SetPixelWidth(3); }, 0, 0},
        {"PixelOff", [](TLCDScreen& s) { s.SetPixelOff(tk::clGreen); }, 1, 0},
        {"PixelOn", [](TLCDScreen& s) { s.SetPixelOn(tk::clLime); }, 1, 0},
        {"PixelShape", [](TLCDScreen& s) { s.SetPixelShape(TPixelShape::psRound); }, 1, 1},
        {"PixelSize", [](TLCDScreen& s) { s.SetPixelSize(TPixelSize::pix4x4); }, 0, 0},
        {"PixelSpacing", [](TLCDScreen& s) { s.SetPixelSpacing(0); }, 0, 0},
        {"SpecialEffects", [](TLCDScreen& s) { s.SetSpecialEffects({TSpecialEffect::spInverse}); }, 1, 0},
    };
    for (const auto& c : cases) {
        for (const bool animating : {false, true}) {
            // A new screen for each pair, so a value left by an earlier run cannot turn the first
            // write into an equal one.
            CountingScreen s;
            s.SetAnimationEnabled(animating);
            // Zeroed after the switch, so a paint caused by SetAnimationEnabled is not charged to
            // the setter.
            s.Paints = 0;
            c.write(s);
            EXPECT_EQ(s.Paints, animating ? c.animPaints : c.paints)
                << c.name << (animating ? " animating" : "");
            s.Paints = 0;
            c.write(s);
            EXPECT_EQ(s.Paints, 0) << c.name << " written twice";
        }
    }
    EXPECT_TRUE(boxes.Boxes.empty());
}

TEST_F(LCDScreenModel, RefusedValuesShowExactlyOneMessageAndKeepTheOldValue) {
    // A write that must be refused, the getter that shows whether the old value survived, and the
    // exact text expected in the box.
    struct Refusal {
        std::function<void(TLCDScreen&)> write;
        std::function<int(const TLCDScreen&)> read;
        const char* message;
    };
    const std::vector<Refusal> refusals = {
        {[](TLCDScreen& s) { s.SetNoOfLines(0); }, [](const TLCDScreen& s) { return s.NoOfLines(); },
         "Display needs at least one line!"},
        {[](TLCDScreen& s) { s.SetNoOfChars(0); }, [](const TLCDScreen& s) { return s.NoOfChars(); },
         "Display needs at least one character!"},
        {[](TLCDScreen& s) { s.SetPixelWidth(0); }, [](const TLCDScreen& s) { return s.PixelWidth(); },
         "Display pixel width must be 1 or more!"},
        {[](TLCDScreen& s) { s.SetPixelHeight(0); }, [](const TLCDScreen& s) { return s.PixelHeight(); },
         "Display pixel height must be 1 or more!"},
    };
    for (const auto& r : refusals) {
        // The message service outlives the screens of this loop, so it is emptied per case;
        // otherwise the second refusal would find two boxes.
        boxes.Boxes.clear();
        CountingScreen s;
        const int before = r.read(s);
        r.write(s);
        EXPECT_EQ(r.read(s), before) << r.message;
        EXPECT_EQ(s.Paints, 0) << r.message;
        // An ASSERT because the lines after it index the first box and must not run when there is
        // none.
        ASSERT_EQ(boxes.Boxes.size(), 1u) << r.message;
        EXPECT_EQ(boxes.Boxes[0].Text, r.message);
        EXPECT_EQ(boxes.Boxes[0].Type, tk::TMsgDlgType::mtError);
        EXPECT_EQ(boxes.Boxes[0].Buttons, std::vector<tk::TMsgDlgBtn>{tk::TMsgDlgBtn::mbOK});
    }
    // The boundaries are accepted.
    boxes.Boxes.clear();
    screen.SetNoOfLines(255);
    screen.SetNoOfChars(1);
    screen.SetPixelWidth(1);
    screen.SetPixelHeight(255);
    EXPECT_TRUE(boxes.Boxes.empty());
    EXPECT_EQ(screen.NoOfLines(), 255);
    EXPECT_EQ(screen.PixelHeight(), 255);
}

// Under pixCustom a width of 0 brings an error box; a named size makes the same write end
// silently. 9 would be a valid height, so its being ignored shows that the named size decides here
// and not the range.
TEST_F(LCDScreenModel, NamedPixelSizesOwnTheDotSizeSoCustomWritesAreIgnoredWithoutAMessage) {
    screen.SetPixelSize(lcd::TPixelSize::pix4x4);
    EXPECT_EQ(screen.PixelWidth(), 4);
    EXPECT_EQ(screen.PixelHeight(), 4);
    screen.SetPixelWidth(0);
    screen.SetPixelHeight(9);
    EXPECT_EQ(screen.PixelWidth(), 4);
    EXPECT_EQ(screen.PixelHeight(), 4);
    EXPECT_TRUE(boxes.Boxes.empty());
}

TEST_F(LCDScreenModel, CountsWrittenWhileAnimatingRestoreTheDisplayLinesFromLines) {
    screen.Lines().Assign(std::vector<std::string>{"ABCDEFGHIJ"});
    // Scrolls the display copy two places to the left, with A and B coming round at the right end.
    // Lines keeps the unscrolled text, which is what a later rebuild starts from.
    lcd::TLCDScreenTestAccess::HorzScroll(screen, -2);
    ASSERT_EQ(screen.DisplayLines()[0], "CDEFGHIJAB");
    screen.SetNoOfChars(12); // no animation: the scrolled text stays
    EXPECT_EQ(screen.DisplayLines()[0], "CDEFGHIJAB");
    screen.SetAnimationEnabled(true);
    screen.SetNoOfChars(11); // animating: rebuilt and padded from Lines
    EXPECT_EQ(screen.DisplayLines()[0], "ABCDEFGHIJ ");
}

TEST_F(LCDScreenModel, AssigningLinesAlwaysRebuildsAndRepaintsEvenWithTheSameLines) {
    const tk::TStringList same({"AB"});
    screen.SetLines(same);
    // Drops the paints of the first assignment, so the one counted below belongs to the repeat
    // with identical text.
    screen.Paints = 0;
    screen.SetLines(same);
    EXPECT_EQ(screen.Paints, 1);
    EXPECT_EQ(&screen.Lines(), &screen.Lines()) << "the owned list is never replaced";
    // Two letters padded with 8 spaces to the 10 characters of the display.
    EXPECT_EQ(screen.DisplayLines()[0], "AB        ");
}

TEST_F(LCDScreenModel, AboutReadsItsTextAndIgnoresWrites) {
    screen.SetAbout("something else");
    EXPECT_EQ(screen.About(), "About LCDScreen");
}

// Needs no fixture, since the table is reached through the class and no screen is built.
TEST(LCDScreenProperties, ThePublishedOrderStartsWithPositionAndSize) {
    std::vector<std::string> names;
    for (const auto& p : TLCDScreen::PropertyTable().Properties)
        names.push_back(p.Name);
    // The comparison covers order as well as content. Width and Height stand ahead of NoOfLines
    // and NoOfChars, the same sequence the resize tests at the end play through: size first, count
    // second.
    const std::vector<std::string> expected = {"Left",
                                               "Top",
                                               "Width",
                                               "Height",
                                               "About",
                                               "AnimationDelay",
                                               "AnimationEnabled",
                                               "AnimationRepeating",
                                               "BorderColor",
                                               "BorderSpace",
                                               "BorderStyle",
                                               "CharSpacing",
                                               "Color",
                                               "DotMatrix",
                                               "DotMatrixBorders",
                                               "Enabled",
                                               "HorzScrollMode",
                                               "Intensity",
                                               "Lines",
                                               "LineSpacing",
                                               "NoOfLines",
                                               "NoOfChars",
                                               "PixelHeight",
                                               "PixelOff",
                                               "PixelOn",
                                               "PixelShape",
                                               "PixelSize",
                                               "PixelSpacing",
                                               "PixelWidth",
                                               "ShowHint",
                                               "SpecialEffects",
                                               "Visible"};
    EXPECT_EQ(names, expected);
    // The lookup ignores letter case. LCDAnimator can be set in code but is not part of the
    // published table, so searching for it gives null.
    EXPECT_NE(TLCDScreen::PropertyTable().Find("noofchars"), nullptr);
    EXPECT_EQ(TLCDScreen::PropertyTable().Find("LCDAnimator"), nullptr);
}

} // namespace

namespace {

// A stored size arrives before the counts; a count written while that size has not yet turned into counts
// must still take over, or a stored control reads back with other counts than it was stored with.
TEST_F(LCDScreenModel, ACountWrittenRightAfterAnOutsideResizeTakesOver) {
    // 19 cells of 14 pixels, 18 gaps, 6 and 2 make 292; two lines of 20, one gap, 6 and 2 make 49.
    screen.SetBounds(0, 0, 292, 49); // would give 19 characters and 2 lines of the current cells
    screen.SetNoOfLines(3);
    EXPECT_EQ(screen.NoOfLines(), 3);
    // Just the written count is replaced; the 19 characters still come from the pending width.
    EXPECT_EQ(screen.NoOfChars(), 19);
    // Three lines of 20, two gaps, 6 and 2.
    EXPECT_EQ(screen.Height(), 70);
    // Cells are now 7 + 6 = 13 pixels high, so 39 + 2 + 8 = 49, the very height that meant two
    // lines before.
    screen.SetPixelHeight(1); // the smaller cells keep the three lines
    EXPECT_EQ(screen.NoOfLines(), 3);
    EXPECT_EQ(screen.Height(), 49);
}

TEST_F(LCDScreenModel, ACountEqualToWhatAPendingResizeGivesIsNoChange) {
    screen.SetBounds(0, 0, 292, 28);
    screen.Paints = 0;
    // The screen started with 10 characters, yet 19 must count as equal: the pending 292 pixels
    // have to be turned into a count before the comparison. Compared with 10, the write would be
    // taken for a change and paint.
    screen.SetNoOfChars(19);
    EXPECT_EQ(screen.NoOfChars(), 19);
    EXPECT_EQ(screen.Width(), 292);
    EXPECT_EQ(screen.Paints, 0);
}

} // namespace
