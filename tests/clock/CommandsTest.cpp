// SPDX-License-Identifier: MIT
#include "ClockFixture.h"
#include "tk/IniFile.h"

#include <QWindow>
#include <clocale>

namespace kelvor::test {
namespace {

// Chooses menu items through their Qt actions and checks what follows: the mark, the effect on
// window or global format, the settings file and any message box. Each test starts with a fresh
// directory, so the window comes up with first-run settings unless a file is written before
// CreateMain. Clock ticks come from virtual timers, so a changed face is visible only after
// Advance. Removing the directory makes writes fail, and the last tests end the message loop.
std::string Stored(const std::string& file, const char* key) {
    return tk::TIniFile(file).ReadString("GENERAL", key, "(missing)");
}

bool StaysOnTop(const Tfrm_main& form) {
    return form.Window().windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// Item and Effect are plain function pointers taking the form, so the table can exist before any
// window does. Effect looks at the result of a choice and not at the menu mark, which lets the
// test compare the two.
struct SwitchCase {
    const char* Name;
    tkqt::TMenuItem& (*Item)(Tfrm_main&);
    const char* Key;
    bool (*Effect)(const Tfrm_main&);
    bool StartsOn; // after the first run
};

// MilitaryFormat is a global, so its effect ignores the form; the ClockTest constructor sets it
// back to true for each test. The label is asked twice, as component and as Qt widget, because a
// Qt widget counts as visible only when its window is shown too.
const SwitchCase kSwitches[] = {
    {"AlwaysOnTop1", [](Tfrm_main& f) -> tkqt::TMenuItem& { return f.AlwaysOnTop1; }, "ALWAYS_ON_TOP",
     [](const Tfrm_main& f) { return StaysOnTop(f); }, false},
    {"ShowNumericTime1", [](Tfrm_main& f) -> tkqt::TMenuItem& { return f.ShowNumericTime1; }, "NUMERIC_TIME",
     [](const Tfrm_main& f) { return f.Label1.Visible() && f.Label1.Label().isVisible(); }, true},
    {"N24HourFormat1", [](Tfrm_main& f) -> tkqt::TMenuItem& { return f.N24HourFormat1; }, "MILITARY_FORMAT",
     [](const Tfrm_main&) { return MilitaryFormat; }, true},
};

// ClockTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SwitchTest : public ClockTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchTest, EachChoiceInvertsMarkAndEffectAndWritesAtOnce) {
    const SwitchCase& c = GetParam();
    Tfrm_main& form = CreateMain();
    tkqt::TMenuItem& item = c.Item(form);
    // The loop below expects the opposite of this state first, so a wrong start would make its
    // results meaningless.
    ASSERT_EQ(item.Checked(), c.StartsOn);
    ASSERT_EQ(c.Effect(form), c.StartsOn);

    // For AlwaysOnTop1 this runs true, then false, and the file must hold 1, then 0.
    for (bool expected : {!c.StartsOn, c.StartsOn}) {
        item.Action().trigger();
        EXPECT_EQ(item.Checked(), expected);
        // Qt flips the mark of a checkable action by itself when it is triggered, so the item and
        // its action are read separately to catch them drifting apart.
        EXPECT_EQ(item.Action().isChecked(), expected);
        EXPECT_EQ(c.Effect(form), expected);
        EXPECT_EQ(Stored(Settings(), c.Key), expected ? "1" : "0");
        // Qt hides a window when its flags are changed, so a switch that touches them has to show
        // it again.
        EXPECT_TRUE(form.Showing());
    }
    // Twice is the former state again, and the file holds what it held.
    EXPECT_EQ(SettingsText(), kFirstRunFile);
    EXPECT_TRUE(messages.Boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Switches, SwitchTest, ::testing::ValuesIn(kSwitches),
                         [](const ::testing::TestParamInfo<SwitchCase>& info) { return info.param.Name; });

TEST_F(ClockTest, StayOnTopKeepsTheWindowWhereItIs) {
    Tfrm_main& form = CreateMain();
    // The window is put at a place of its own, so that falling back to the start position would be
    // noticed.
    form.Window().move(120, 140);
    ProcessEvents();
    const QPoint before = form.Window().pos();
    form.AlwaysOnTop1.Action().trigger();
    ProcessEvents();
    EXPECT_TRUE(StaysOnTop(form));
    // The flags are read from the native window handle as well, since the widget's flags alone
    // would not prove that the change got that far.
    EXPECT_TRUE(form.Window().windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(form.Showing());
    EXPECT_EQ(form.Window().pos(), before);
    EXPECT_EQ(form.Window().windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    form.AlwaysOnTop1.Action().trigger();
    ProcessEvents();
    EXPECT_FALSE(StaysOnTop(form));
    EXPECT_FALSE(form.Window().windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(form.Showing());
    EXPECT_EQ(form.Window().pos(), before);
}

TEST_F(ClockTest, HidingTheNumericTimeLeavesABlackStrip) {
    Tfrm_main& form = CreateMain();
    form.ShowNumericTime1.Action().trigger();
    EXPECT_EQ(form.Window().size(), QSize(303, 53));
    const QImage shot = form.Window().grab().toImage();
    // Row 46 runs through the label's strip, rows 40 to 52, and every seventh pixel from 0 to 301
    // is sampled. The window keeps its height, so the strip must be painted black.
    for (int x = 0; x < 303; x += 7)
        EXPECT_EQ(shot.pixel(x, 46), 0xFF000000u) << x;
}

TEST_F(ClockTest, TwelveHourFormShowsFromTheNextTick) {
    const std::string saved = std::setlocale(LC_TIME, nullptr);
    std::setlocale(LC_TIME, "C");
    Tfrm_main& form = CreateMain();
    form.N24HourFormat1.Action().trigger();
    // Not at once: the face changes with the next tick.
    EXPECT_EQ(form.LCDScreen2.Lines()[0], "01101:000101:001001");
    // The time of day comes from the fixture's fixed value and does not move with the timers, so
    // only the hour's form changes: 13 becomes 1.
    timers.Advance(1000);
    EXPECT_EQ(form.LCDScreen2.Lines()[0], "00001:000101:001001");
    // The C locale's long time format is a 24-hour one.
    EXPECT_EQ(form.Label1.Caption(), "13:05:09");
    // Failed EXPECT checks do not leave the function, so the locale is put back after them too.
    std::setlocale(LC_TIME, saved.c_str());
}

class MarkedFormTest : public ClockTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MarkedFormTest, ChoosingTheMarkedFormChangesAndWritesNothing) {
    const bool binary = GetParam();
    // The file has to be there before CreateMain, because the window takes its marks from it.
    if (!binary)
        WriteFile(Settings(), "[GENERAL]\nMILITARY_FORMAT=1\nBINARY_FORMAT=0\nNUMERIC_TIME=1\n");
    Tfrm_main& form = CreateMain();
    tkqt::TMenuItem& marked = binary ? form.BinaryForm1 : form.HexadecimalForm1;
    tkqt::TMenuItem& other = binary ? form.HexadecimalForm1 : form.BinaryForm1;
    ASSERT_TRUE(marked.Checked());
    // With the file gone, any write during the choice would create it again, so its absence
    // afterwards proves that nothing was written.
    std::filesystem::remove(Settings());

    marked.Action().trigger();
    EXPECT_FALSE(std::filesystem::exists(Settings()));
    EXPECT_TRUE(marked.Checked());
    EXPECT_FALSE(other.Checked());
    EXPECT_EQ(BinaryFormat, binary);
}

INSTANTIATE_TEST_SUITE_P(Forms, MarkedFormTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Binary" : "Hexadecimal";
                         });

TEST_F(ClockTest, HexadecimalThenBinary) {
    Tfrm_main& form = CreateMain();
    form.HexadecimalForm1.Action().trigger();
    EXPECT_TRUE(form.HexadecimalForm1.Checked());
    EXPECT_FALSE(form.BinaryForm1.Checked());
    EXPECT_FALSE(BinaryFormat);
    EXPECT_EQ(Stored(Settings(), "BINARY_FORMAT"), "0");
    timers.Advance(1000);
    EXPECT_EQ(form.LCDScreen2.Lines()[0], "     0D:05:09");

    form.BinaryForm1.Action().trigger();
    EXPECT_TRUE(form.BinaryForm1.Checked());
    EXPECT_FALSE(form.HexadecimalForm1.Checked());
    EXPECT_TRUE(BinaryFormat);
    // The whole text is compared, so the way back must also leave the other keys as the first run
    // wrote them.
    EXPECT_EQ(SettingsText(), kFirstRunFile);
    timers.Advance(1000);
    EXPECT_EQ(form.LCDScreen2.Lines()[0], "01101:000101:001001");
    EXPECT_TRUE(messages.Boxes.empty());
}

TEST_F(ClockTest, RefusedPairWriteStillTakesTheWholeChoice) {
    Tfrm_main& form = CreateMain();
    // The settings file now has no directory to be created in. The fixture's own cleanup ignores
    // errors, so it copes with the missing directory.
    std::filesystem::remove_all(dir.Path());

    form.HexadecimalForm1.Action().trigger();
    // Choosing a form changes two marks but must report the failed write only once.
    ASSERT_EQ(messages.Boxes.size(), 1u);
    EXPECT_EQ(messages.Boxes[0].Caption, "Kelvor Binary Clock");
    EXPECT_EQ(messages.Boxes[0].Text, "Unable to write to " + Settings());
    // Never both marks: the choice holds for the run, it is only not stored.
    EXPECT_TRUE(form.HexadecimalForm1.Checked());
    EXPECT_FALSE(form.BinaryForm1.Checked());
    EXPECT_FALSE(BinaryFormat);
    timers.Advance(1000);
    EXPECT_EQ(form.LCDScreen2.Lines()[0], "     0D:05:09");

    form.BinaryForm1.Action().trigger();
    EXPECT_EQ(messages.Boxes.size(), 2u);
    EXPECT_TRUE(form.BinaryForm1.Checked());
    EXPECT_FALSE(form.HexadecimalForm1.Checked());
    EXPECT_TRUE(BinaryFormat);
}

TEST_F(ClockTest, RefusedSwitchWriteKeepsTheChangeForTheRun) {
    Tfrm_main& form = CreateMain();
    std::filesystem::remove_all(dir.Path());
    form.ShowNumericTime1.Action().trigger();
    ASSERT_EQ(messages.Boxes.size(), 1u);
    EXPECT_EQ(messages.Boxes[0].Text, "Unable to write to " + Settings());
    EXPECT_FALSE(form.ShowNumericTime1.Checked());
    EXPECT_FALSE(form.Label1.Visible());
    EXPECT_TRUE(form.Showing());
}

TEST_F(ClockTest, MainWindowCloseButtonEndsTheProgram) {
    Tfrm_main& form = CreateMain();
    form.Window().close();
    EXPECT_TRUE(app.Terminated());
    EXPECT_FALSE(form.Showing());
    app.Run(); // returns at once: the loop has been ended already
}

TEST_F(ClockTest, ExitEndsTheMessageLoopAlsoWithTheAboutBoxOpen) {
    Tfrm_main& form = CreateMain();
    TForm2& about = CreateAbout();
    form.About2.Action().trigger();
    ASSERT_TRUE(about.Showing());

    QTimer watchdog;
    watchdog.setSingleShot(true);
    // This is a real Qt timer, not a virtual one. If Exit2 failed to end the loop, Run would block
    // the test run; after five seconds this ends it.
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    watchdog.start(5000);
    // A zero delay fires only once the loop runs, so the exit is chosen from inside Run and not
    // before it.
    QTimer::singleShot(0, &form.Exit2.Action(), [&form] { form.Exit2.Action().trigger(); });
    app.Run();
    // A single-shot timer is inactive after firing, so an active one shows that the loop ended for
    // another reason.
    EXPECT_TRUE(watchdog.isActive()) << "the loop ran until the watchdog";
    EXPECT_TRUE(app.Terminated());
    EXPECT_FALSE(form.Showing());
}

} // namespace
} // namespace kelvor::test
