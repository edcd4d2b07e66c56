// SPDX-License-Identifier: MIT
// The form description with the real display control: what is written reads back into the same control.

#include "TestServices.h"
#include "lcd/LCDScreen.h"
#include "tk/FormDescription.h"
#include "tk/Messages.h"
#include "tk/Timer.h"

#include <gtest/gtest.h>

namespace {

// Both tests pass form text through the control's published property table. One writes the text
// from a configured control and loads it into a fresh one; the other loads a value that the
// control turns down. The references rename the base fixture's services, so a message raised while
// a form is read can be checked in `boxes`.
class ScreenForm : public testsupport::ServicesTest {
protected:
    tk::VirtualTimerService& clock = timers;
    tk::RecordingMessageService& boxes = messages;
    const tk::TPropertyTable& table = lcd::TLCDScreen::PropertyTable();
};

TEST_F(ScreenForm, WhatDescribeWritesReadsBackIntoTheSameState) {
    const std::vector<std::pair<const char*, const char*>> settings = {
        {"Left", "12"},
        {"Top", "-3"},
        {"NoOfLines", "3"},
        {"NoOfChars", "7"},
        {"DotMatrix", "mat7x9"},
        {"DotMatrixBorders", "[mbRight, mbBottom]"},
        {"PixelSize", "pix3x3"},
        {"PixelShape", "psShaped"},
        {"PixelOn", "clWindowText"},
        {"PixelOff", "$FF000018"},
        {"Color", "$00102030"},
        {"BorderStyle", "bsSingle"},
        {"BorderColor", "clBtnShadow"},
        {"Intensity", "-7"},
        {"SpecialEffects", "[spBlinking]"},
        {"HorzScrollMode", "smDependant"},
        {"AnimationDelay", "4294967295"},
        {"AnimationEnabled", "True"},
        {"ShowHint", "True"},
    };
    lcd::TLCDScreen original;
    for (const auto& [name, value] : settings)
        tk::SetPropertyValue(table, original, name, value);
    original.Lines().Add("it's");
    original.Lines().Add("");
    // The literal is split because a hex escape takes in all hex digits that follow, and A and B
    // are hex digits. The length 5 counts the three codes and the two letters.
    original.Lines().Add(std::string("\x0a"
                                     "AB\x0b\x0c",
                                     5));
    // Bytes above 127, quotes, text that looks like a character code and a trailing blank must all
    // survive quoting.
    original.Lines().Add("\xe9\xff''#10 ");
    original.Paint();
    const std::string written = tk::WriteFormDescription(table, original, "LCDScreen1");

    lcd::TLCDScreen copy;
    tk::ReadFormDescription(written, "written.dfm", table, copy);
    copy.Paint();
    for (const auto& p : table.Properties)
        EXPECT_EQ(tk::FormatPropertyValue(p, copy), tk::FormatPropertyValue(p, original)) << p.Name;
    EXPECT_EQ(copy.Lines().Strings(), original.Lines().Strings());
    EXPECT_EQ(copy.DisplayLines().Strings(), original.DisplayLines().Strings());
    // PixelWidth is not among the settings; the 3 follows from pix3x3.
    EXPECT_EQ(copy.PixelWidth(), 3);
    EXPECT_EQ(copy.Surface().Pixels(), original.Surface().Pixels());
    EXPECT_EQ(tk::WriteFormDescription(table, copy, "LCDScreen1"), written);
    EXPECT_TRUE(boxes.Boxes.empty());
    EXPECT_EQ(copy.Name(), "LCDScreen1");
}

TEST_F(ScreenForm, AValueTheControlRefusesIsNoFormError) {
    lcd::TLCDScreen screen;
    // BorderSpace stands after the refused NoOfChars, so its 5 shows that reading went on past the
    // refusal.
    tk::ReadFormDescription("object S: TLCDScreen\n  NoOfChars = 0\n  BorderSpace = 5\nend\n", "f.dfm", table,
                            screen);
    // An assertion rather than an expectation, because the next line indexes the first box.
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Text, "Display needs at least one character!");
    EXPECT_EQ(screen.NoOfChars(), 10);
    EXPECT_EQ(screen.BorderSpace(), 5);
}

} // namespace
