// SPDX-License-Identifier: MIT
// lcdscreen's own units driven directly: the lines file's adds against one add per line, and the GIF
// writer's colour limit.

#include "Animation.h"
#include "Errors.h"
#include "Setup.h"
#include "TestServices.h"
#include "lcd/LCDScreen.h"
#include "tk/Exception.h"
#include "tk/FormDescription.h"

#include <filesystem>
#include <functional>
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

namespace {

// What a run of adds left: every message, the error that ended it, and the whole state of the control.
struct Outcome {
    // An exception from the setup comes first, marked "setup: ", and the box texts follow in the
    // order they were raised.
    std::vector<std::string> Messages;
    // Empty when the adds ran to the end, which keeps "no error" apart from an error with an empty
    // text.
    std::optional<std::string> Error;
    std::vector<std::string> Lines, DisplayLines;
    std::string Described;
    std::vector<tk::Pixel> Surface;
    int Width = 0, Height = 0;
    bool operator==(const Outcome&) const = default;
};

// Makes its own services and control on each call, so two calls with the same setup and lines
// differ in nothing but the way the lines are added.
Outcome RunAdds(const std::function<void(lcd::TLCDScreen&)>& setup, const std::vector<std::string>& lines,
                bool oneByOne) {
    testsupport::TestServices services;
    Outcome outcome;
    {
        // The control lives in an inner block and is gone before the boxes are collected, while
        // the services it uses outlive it.
        lcd::TLCDScreen screen;
        try {
            setup(screen);
        } catch (const tk::Exception& e) {
            // A setup that throws does not end the run: the lines are still added to the control
            // as the setup left it.
            outcome.Messages.push_back("setup: " + e.Message());
        }
        try {
            if (oneByOne) {
                // The plain way: one add after another, an error ending the loop.
                for (const auto& line : lines)
                    screen.Lines().Add(line);
            } else {
                lcdscreen::AddLines(screen, lines);
            }
        } catch (const tk::Exception& e) {
            // The error is kept and the state is still read below, so the lines that got in before
            // the failure are compared too.
            outcome.Error = e.Message();
        }
        outcome.Lines = screen.Lines().Strings();
        outcome.DisplayLines = screen.DisplayLines().Strings();
        outcome.Described = tk::WriteFormDescription(lcd::TLCDScreen::PropertyTable(), screen, "S");
        outcome.Surface = screen.Surface().Pixels();
        outcome.Width = screen.Width();
        outcome.Height = screen.Height();
    }
    for (const auto& box : services.Messages.Boxes)
        outcome.Messages.push_back(box.Text);
    return outcome;
}

std::vector<std::string> MixedLines(int count) {
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        std::string line = "line " + std::to_string(i);
        if (i % 5 == 0)
            line = "\x0c" + line + "\x0d";
        if (i % 7 == 3)
            line.clear();
        if (i == count - 3)
            line = std::string(300, 'w') + std::string(20, '\x0a'); // the widest and most codes come late
        lines.push_back(line);
    }
    return lines;
}

TEST(ToolAddLines, GivesTheStateAndMessagesOfOneAddPerLine) {
    using Setup = std::function<void(lcd::TLCDScreen&)>;
    const std::vector<std::pair<const char*, Setup>> setups = {
        {"defaults",
         [](lcd::TLCDScreen&) {
         }},
        {"dependant scrolling",
         [](lcd::TLCDScreen& s) {
             s.SetHorzScrollMode(lcd::THorzScrollMode::smDependant);
             s.SetNoOfLines(3);
         }},
        {"a resize that the first paint settles",
         [](lcd::TLCDScreen& s) {
             s.SetWidth(500);
             s.SetHeight(90);
         }},
        {"refused counts first",
         [](lcd::TLCDScreen& s) {
             // Zero is a count the control turns down. What it reports lands in the outcome, so
             // both ways must show the same report.
             s.SetNoOfChars(0);
             s.SetNoOfLines(2);
         }},
        {"invisible with a pending resize",
         [](lcd::TLCDScreen& s) {
             s.SetVisible(false);
             s.SetWidth(300);
         }},
        {"disabled",
         [](lcd::TLCDScreen& s) {
             s.SetEnabled(false);
         }},
        {"too large to paint",
         [](lcd::TLCDScreen& s) {
             // At 16 pixels a dot and 9 by 12 dots a character, the dots alone need 36720 by 11520
             // pixels for 255 characters by 60 lines.
             s.SetPixelSize(lcd::TPixelSize::pix16x16);
             s.SetDotMatrix(lcd::TDotMatrix::mat9x12);
             s.SetNoOfChars(255);
             s.SetNoOfLines(60);
         }},
    };
    // Zero lines means no add at all, 3 is the smallest count with the long line, and 200 makes a
    // long run of adds.
    for (const auto& [name, setup] : setups)
        for (const int count : {0, 1, 2, 3, 200}) {
            SCOPED_TRACE(std::string(name) + ", " + std::to_string(count) + " lines");
            const auto lines = MixedLines(count);
            // The plain loop gives the expected outcome; AddLines has to match it, errors and
            // messages included.
            const Outcome expected = RunAdds(setup, lines, true);
            const Outcome actual = RunAdds(setup, lines, false);
            EXPECT_EQ(actual.Messages, expected.Messages);
            EXPECT_EQ(actual.Error, expected.Error);
            EXPECT_EQ(actual.Lines, expected.Lines);
            EXPECT_EQ(actual.DisplayLines, expected.DisplayLines);
            EXPECT_EQ(actual.Described, expected.Described);
            EXPECT_EQ(actual.Width, expected.Width);
            EXPECT_EQ(actual.Height, expected.Height);
            // Compared as a bool, so a mismatch prints no pixel values.
            EXPECT_TRUE(actual.Surface == expected.Surface);
        }
}

// A picture of `colours` distinct colours, one per pixel of a 32 by 32 square.
std::vector<tk::Pixel> ManyColours(int colours) {
    std::vector<tk::Pixel> pixels(32 * 32, 0xFF000000u);
    // The factor is odd, so its multiples stay distinct in the low 24 bits. From 255 on the
    // product carries into the top byte, which is already FF: 255 * 0x010203 is 0x010100FD and
    // gives 0xFF0100FD.
    for (int i = 0; i < 32 * 32; ++i)
        pixels[static_cast<std::size_t>(i)] = 0xFF000000u | static_cast<tk::Pixel>((i % colours) * 0x010203);
    return pixels;
}

class ToolGif : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "lcdscreen-gif-XXXXXX").string();
        // mkdtemp writes the final name over the X's, so it needs the string's own buffer. A
        // failure leaves SetUp here, before `dir` is set.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(ToolGif, AFrameOfMoreThan256ColoursIsRefusedAndNothingIsWritten) {
    const std::string path = (dir / "a.gif").string();
    {
        // Exactly 256 colours is the largest picture that must be accepted. The inner block ends
        // the animation before the file is opened for reading.
        const auto pixels = ManyColours(256);
        lcdscreen::GifAnimation animation(path);
        animation.Add(lcdscreen::Picture(32, 32, pixels.data(), 0xFF000000u), 100);
        animation.Finish();
    }
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    ASSERT_EQ(gif->ImageCount, 1);
    const auto pixels = ManyColours(256);
    for (int i = 0; i < 32 * 32; ++i) {
        // Each raster byte is an index into the file's global colour table.
        const GifColorType c = gif->SColorMap->Colors[gif->SavedImages[0].RasterBits[i]];
        // The table holds no alpha, so the opaque byte is put back before comparing.
        ASSERT_EQ(0xFF000000u | (tk::Pixel{c.Red} << 16) | (tk::Pixel{c.Green} << 8) | c.Blue,
                  pixels[static_cast<std::size_t>(i)])
            << i;
    }
    DGifCloseFile(gif, &error);

    // Refusal is tried with nothing accepted yet and again after a good frame, since a frame
    // already added must not leave a partial file behind.
    for (const bool later : {false, true}) {
        SCOPED_TRACE(later ? "in a later frame" : "in the first frame");
        const std::string refused = (dir / (later ? "later.gif" : "first.gif")).string();
        const auto few = ManyColours(3);
        const auto many = ManyColours(257);
        lcdscreen::GifAnimation animation(refused);
        // Add and Finish are both inside the try, so the test does not depend on which of them
        // finds the extra colour.
        try {
            if (later)
                animation.Add(lcdscreen::Picture(32, 32, few.data(), 0xFF000000u), 100);
            animation.Add(lcdscreen::Picture(32, 32, many.data(), 0xFF000000u), 100);
            animation.Finish();
            ADD_FAILURE() << "no error";
        } catch (const lcdscreen::OutputError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "cannot write '" + refused +
                          "': a picture has more than 256 colours, more than a GIF frame "
                          "holds");
        }
        // The animation still exists here, so the target name must be free even before its
        // destructor has run.
        EXPECT_FALSE(std::filesystem::exists(refused));
    }
    // Both refused animations are destroyed by now. The one entry left is a.gif from the first
    // part.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "no temporary file is left";
}

TEST(ToolGifDelay, IsRoundedToHundredthsOfAtLeastTwo) {
    // Halves round up: 25 ms is 2.5 hundredths and gives 3, while 254 ms gives 25. 14 ms would
    // round to 1 and is raised to 2. 655350 ms is exactly 65535 hundredths, and longer delays stay
    // at that value.
    const std::vector<std::pair<std::uint64_t, int>> cases = {
        {0, 2},    {14, 2},   {15, 2},     {25, 3},         {250, 25},
        {254, 25}, {255, 26}, {1000, 100}, {655350, 65535}, {4294967295u, 65535}};
    for (const auto& [ms, hundredths] : cases)
        EXPECT_EQ(lcdscreen::GifAnimation::Delay(ms), hundredths) << ms;
}

} // namespace
