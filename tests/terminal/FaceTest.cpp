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
    // The grey ramp starts at 8 and steps by 10; a grey between cube levels goes to the ramp.
    EXPECT_EQ(term::PaletteColor(232), tk::RGB(8, 8, 8));
    EXPECT_EQ(term::PaletteColor(255), tk::RGB(238, 238, 238));
    EXPECT_EQ(term::PaletteIndex(tk::RGB(128, 128, 128)), 244);
    // The 16 and 8 base colours: the bright green of 16 is missing from 8.
    EXPECT_EQ(term::EntryFor(tk::clLime, TColorMode::Palette16), 10);
    EXPECT_EQ(term::EntryFor(tk::clLime, TColorMode::Palette8), 2);
    EXPECT_EQ(term::ColorSequence(tk::clLime, term::TLayer::Background, TColorMode::Palette16), "\x1b[102m");
    EXPECT_EQ(term::ColorSequence(tk::clLime, term::TLayer::Foreground, TColorMode::Palette8), "\x1b[32m");
    EXPECT_EQ(term::ColorSequence(tk::clLime, term::TLayer::Foreground, TColorMode::None), "");
}

// The nearest entry by a search of all 240, against what PaletteIndex finds, over a grid of colours.
TEST(ColorMode, PaletteIndexIsTheNearestOfAllEntries) {
    auto distance = [](tk::TColor a, tk::TColor b) {
        const int r = tk::GetRValue(a) - tk::GetRValue(b);
        const int g = tk::GetGValue(a) - tk::GetGValue(b);
        const int bl = tk::GetBValue(a) - tk::GetBValue(b);
        return r * r + g * g + bl * bl;
    };
    for (int r = 0; r < 256; r += 7)
        for (int g = 0; g < 256; g += 11)
            for (int b = 0; b < 256; b += 5) {
                const tk::TColor c = tk::RGB(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                             static_cast<std::uint8_t>(b));
                int best = 16;
                for (int i = 17; i < 256; ++i)
                    if (distance(c, term::PaletteColor(static_cast<std::uint8_t>(i))) <
                        distance(c, term::PaletteColor(static_cast<std::uint8_t>(best))))
                        best = i;
                ASSERT_EQ(term::PaletteIndex(c), best) << r << "," << g << "," << b;
            }
}

// Without colour the dots differ by shape, one dot across and two down per cell: the lit and unlit dots of
// each pair of rows, read from the control's own dots, give the character.
TEST_F(FaceTest, WithoutColourLitAndUnlitDotsDifferByShape) {
    lcd::TLCDScreen s;
    MakeClockPanel(s, 3);
    s.Lines().Add("1:0");
    s.Paint();
    const auto rows = kelvor::test::FaceDots(s, kelvor::test::TLayout::ForReading);
    ASSERT_EQ(rows.size(), 7u);
    auto expected = [&](const char* both, const char* upper, const char* lower, const char* unlit) {
        std::vector<std::string> lines;
        for (std::size_t r = 0; r < rows.size(); r += 2) {
            std::string line;
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                const char a = rows[r][c];
                const char b = r + 1 < rows.size() ? rows[r + 1][c] : ' ';
                line += a == '#' && b == '#' ? both
                        : a == '#'           ? upper
                        : b == '#'           ? lower
                        : a == ' '           ? " "
                                             : unlit;
            }
            lines.push_back(line);
        }
        return lines;
    };
    const term::TDotGrid dots = term::SampleDots(s);
    term::TDrawStyle style;
    style.Glyphs = term::TGlyphs::Ascii;
    const term::TFaceText ascii = term::DrawDots(dots, style, tk::clBlack);
    EXPECT_EQ(ascii.Lines, expected("#", "'", ",", "."));
    EXPECT_EQ(ascii.Columns, 17);

    style.Glyphs = term::TGlyphs::Shades;
    const term::TFaceText shades = term::DrawDots(dots, style, tk::clBlack);
    EXPECT_EQ(shades.Lines, expected("\u2588", "\u2580", "\u2584", "\u2591"));
    // The profile of a terminal without colour, or without UTF-8, takes these styles.
    term::TTerminalProfile profile;
    profile.Colors = TColorMode::None;
    EXPECT_EQ(term::TDrawStyle::For(profile).Glyphs, term::TGlyphs::Shades);
    profile.Utf8 = false;
    profile.Colors = TColorMode::Palette256;
    EXPECT_EQ(term::TDrawStyle::For(profile).Glyphs, term::TGlyphs::Ascii);
    EXPECT_EQ(term::TDrawStyle::For(profile).Colors, TColorMode::None);
    // Eight colours give lime and green one entry: the clock's face is then drawn by shape.
    profile.Utf8 = true;
    profile.Colors = TColorMode::Palette8;
    EXPECT_EQ(term::TDrawStyle::For(profile, tk::clLime, tk::clGreen).Glyphs, term::TGlyphs::Shades);
    EXPECT_EQ(term::TDrawStyle::For(profile, tk::clLime, tk::clBlack).Glyphs, term::TGlyphs::Quadrants);
    profile.Colors = TColorMode::Palette16;
    EXPECT_EQ(term::TDrawStyle::For(profile, tk::clLime, tk::clGreen).Glyphs, term::TGlyphs::Quadrants);
}

// A zoom repeats each dot; the largest zoom that fits follows the terminal's size and the style.
TEST_F(FaceTest, ZoomRepeatsEveryDotAndTheLargestFittingZoomIsChosen) {
    lcd::TLCDScreen s;
    MakeClockPanel(s, 19);
    s.Lines().Add("01101:000101:001001");
    s.Paint();
    const term::TDotGrid dots = term::SampleDots(s);
    const term::TDotGrid twice = term::Zoom(dots, 2);
    ASSERT_EQ(twice.Columns, 2 * dots.Columns);
    ASSERT_EQ(twice.Rows, 14);
    for (int row = 0; row < twice.Rows; ++row)
        for (int column = 0; column < twice.Columns; ++column)
            ASSERT_EQ(twice.At(column, row), dots.At(column / 2, row / 2)) << column << ", " << row;

    // 113 by 7 dots: 57 by 4 cells at zoom 1, 113 by 7 at zoom 2, 170 by 11 at zoom 3.
    const term::TDrawStyle quadrants;
    const std::tuple<int, int, int> cases[] = {
        {80, 24, 1}, {113, 7, 2}, {170, 11, 3}, {169, 50, 2}, {20, 2, 1}};
    for (const auto& [columns, lines, zoom] : cases)
        EXPECT_EQ(term::FittingZoom(113, 7, quadrants, columns, lines), zoom) << columns << "x" << lines;
    term::TDrawStyle ascii;
    ascii.Glyphs = term::TGlyphs::Ascii;
    EXPECT_EQ(term::FittingZoom(113, 7, ascii, 226, 7), 2);

    const term::TDotGrid cut = term::Crop(dots, 10, 3);
    EXPECT_EQ(cut.Columns, 10);
    EXPECT_EQ(cut.Rows, 3);
    EXPECT_EQ(cut.At(9, 2), dots.At(9, 2));
}

} // namespace
