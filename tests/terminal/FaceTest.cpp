// SPDX-License-Identifier: MIT
// The control drawn as terminal text, read back into dots and colours.

#include "term/Face.h"

#include "LcdPicture.h"
#include "TerminalDecode.h"
#include "lcd/LCDScreen.h"
#include "tk/Messages.h"
#include "tk/Timer.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using kelvor::test::Legend;
using kelvor::test::PixelsMatch;
using term::TColorMode;

class FaceTest : public ::testing::Test {
protected:
    tk::VirtualTimerService timers;
    tk::ScopedTimerService timerScope{timers};
    tk::RecordingMessageService messages;
    tk::ScopedMessageService messageScope{messages};

    // The clock's panel: black, lime on green, 2 by 2 pixel dots with spacing 1.
    static void MakeClockPanel(lcd::TLCDScreen& s, std::uint8_t chars) {
        s.SetColor(tk::clBlack);
        s.SetPixelOn(tk::clLime);
        s.SetPixelOff(tk::clGreen);
        s.SetPixelWidth(2);
        s.SetPixelHeight(2);
        s.SetNoOfChars(chars);
    }

    // '#' lit, '.' unlit, '_' the background, as the terminal shows them in `mode`.
    static Legend DotLegend(const lcd::TLCDScreen& s, TColorMode mode) {
        return {{'#', term::ShownColor(tk::ColorToRGB(s.LitColor()), mode)},
                {'.', term::ShownColor(tk::ColorToRGB(s.UnlitColor()), mode)},
                {'_', term::ShownColor(tk::ColorToRGB(s.Color()), mode)}};
    }
};

struct FaceCase {
    const char* Name;
    std::string Line;
    std::uint8_t CharSpacing;
    bool Inverse;
    const char* Expected;
};

void PrintTo(const FaceCase& c, std::ostream* os) {
    *os << c.Name;
}

class FaceCases : public FaceTest, public ::testing::WithParamInterface<std::tuple<FaceCase, TColorMode>> {};

// Every dot as painted, gaps between characters, the odd last dot padded with the background.
TEST_P(FaceCases, DecodesToThePaintedDots) {
    const auto& [c, mode] = GetParam();
    lcd::TLCDScreen s;
    MakeClockPanel(s, 2);
    s.SetCharSpacing(c.CharSpacing);
    if (c.Inverse)
        s.SetSpecialEffects({lcd::TSpecialEffect::spInverse});
    s.Lines().Add(c.Line);
    s.Paint();

    const term::TFaceText face = term::DrawScreen(s, mode);
    const auto decoded = termtest::DecodeFace(face.Lines);
    const tk::TBitmap& dots = *decoded;
    EXPECT_EQ(face.Columns * 2, dots.Width());
    EXPECT_TRUE(PixelsMatch(dots, c.Expected, DotLegend(s, mode)));
    const term::TFaceSize size = term::FaceSize(s);
    EXPECT_EQ(size.Columns, face.Columns);
    EXPECT_EQ(size.Lines, static_cast<int>(face.Lines.size()));
}

const FaceCase kFaceCases[] = {
    // A terminal cell has two colours: where a gap meets two different dots, it takes the dot colour nearer
    // to the background (the unlit one here), and the dots stay exact.
    {"GapAndPadding", "10", 1, false, R"(
        ..#.. _ .###. .
        .##.. _ #...# .
        ..#.. _ #..## _
        ..#.. _ #.#.# _
        ..#.. _ ##..# _
        ..#.. _ #...# _
        .###. _ .###. _
        ..___ _ ..___ _)"},
    // Inverse off first, so that only the text after the on-code is inverse.
    {"Inverse",
     "\x0b"
     "1\x0a"
     "0",
     1, true, R"(
        ..#.. _ #...# .
        .##.. _ .###. .
        ..#.. _ .##.. _
        ..#.. _ .#.#. _
        ..#.. _ ..##. _
        ..#.. _ .###. _
        .###. _ #...# _
        ..___ _ ..___ _)"},
    {"NoSpacing", "1 ", 0, false, R"(
        ..#.. .....
        .##.. .....
        ..#.. .....
        ..#.. .....
        ..#.. .....
        ..#.. .....
        .###. .....
        ..___ _____)"},
};

INSTANTIATE_TEST_SUITE_P(, FaceCases,
                         ::testing::Combine(::testing::ValuesIn(kFaceCases),
                                            ::testing::Values(TColorMode::TrueColor, TColorMode::Palette256)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).Name) +
                                    (std::get<1>(info.param) == TColorMode::TrueColor ? "TrueColor"
                                                                                      : "Palette");
                         });

// The clock's binary face fits 80 columns, and every dot reads back as the control painted it.
TEST_F(FaceTest, ClockFaceFitsEightyColumns) {
    lcd::TLCDScreen s;
    MakeClockPanel(s, 19);
    s.Lines().Add("01101:000101:001001");
    s.Paint();

    const term::TFaceText face = term::DrawScreen(s, TColorMode::TrueColor);
    EXPECT_EQ(face.Columns, 57);
    EXPECT_EQ(face.Lines.size(), 4u);

    // The decoded dots without the gap columns and the padding row, against the control's own dots.
    const auto decoded = termtest::DecodeFace(face.Lines);
    tk::TBitmap dots(s.NoOfChars() * s.DotColumns(), s.DotRows());
    for (int y = 0; y < dots.Height(); ++y)
        for (int x = 0; x < dots.Width(); ++x)
            dots.Canvas().SetPixel(x, y, tk::PixelToRGB(decoded->At(x + x / s.DotColumns(), y)));
    std::string expected;
    for (const std::string& row : kelvor::test::FaceDots(s))
        expected += row + "\n";
    EXPECT_TRUE(PixelsMatch(dots, expected, DotLegend(s, TColorMode::TrueColor)));
}

// Several lines: the line spacing shows as a background row; a hidden control shows only its colour.
TEST_F(FaceTest, LinesAreSetApartAndAHiddenControlIsBlank) {
    lcd::TLCDScreen s;
    MakeClockPanel(s, 1);
    s.SetNoOfLines(2);
    s.Lines().Add("-");
    s.Lines().Add("-");
    s.Paint();
    const Legend legend = DotLegend(s, TColorMode::TrueColor);
    EXPECT_TRUE(PixelsMatch(*termtest::DecodeFace(term::DrawScreen(s, TColorMode::TrueColor).Lines), R"(
        ....._
        ....._
        ......
        #####.
        ....._
        ....._
        ....._
        ______
        ....._
        ....._
        ......
        #####.
        ....._
        ....._
        ....._
        ______)",
                            legend));

    s.SetVisible(false);
    const auto hidden = termtest::DecodeFace(term::DrawScreen(s, TColorMode::TrueColor).Lines);
    for (int y = 0; y < hidden->Height(); ++y)
        for (int x = 0; x < hidden->Width(); ++x)
            ASSERT_EQ(hidden->At(x, y), tk::ColorToPixel(tk::clBlack)) << x << ", " << y;
}

TEST(ColorMode, FollowsColortermAndEachModeWritesItsOwnSequences) {
    const std::pair<const char*, TColorMode> cases[] = {
        {nullptr, TColorMode::Palette256},    {"", TColorMode::Palette256},
        {"truecolor", TColorMode::TrueColor}, {"24bit", TColorMode::TrueColor},
        {"TrueColor", TColorMode::TrueColor}, {"256color", TColorMode::Palette256},
        {"yes", TColorMode::Palette256}};
    for (const auto& [value, mode] : cases)
        EXPECT_EQ(term::ColorModeFor(value), mode) << (value ? value : "(unset)");

    const tk::TColor orange = tk::RGB(255, 128, 0);
    EXPECT_EQ(term::ColorSequence(orange, term::TLayer::Foreground, TColorMode::TrueColor),
              "\x1b[38;2;255;128;0m");
    EXPECT_EQ(term::ColorSequence(orange, term::TLayer::Background, TColorMode::Palette256),
              "\x1b[48;5;208m");
    // Cube and grey entries read back as themselves; other colours go to the nearest entry.
    for (int i = 16; i < 256; ++i)
        EXPECT_EQ(term::PaletteIndex(term::PaletteColor(static_cast<std::uint8_t>(i))), i);
    EXPECT_EQ(term::PaletteIndex(tk::clGreen), 28);
}

} // namespace
