// SPDX-License-Identifier: MIT
// A whole day of the clock on a time source of its own: every second composed in all four forms and read back
// from the display's Lines, and every second drawn and compared pixel for pixel with a face built here from
// the character table and the panel's layout.
#include "Main.h"
#include "TestServices.h"
#include "lcd/CharSets.h"
#include "tk/Color.h"
#include "tk/Messages.h"
#include "tk/Timer.h"
#include "tkqt/Application.h"

#include <QApplication>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace kelvor::soak {
namespace {

constexpr int kSecondsPerDay = 24 * 60 * 60;

struct TimeOfDay {
    int Hour, Minute, Second;
    friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};

TimeOfDay At(int second) {
    return {second / 3600, second / 60 % 60, second % 60};
}

std::tm ToTm(TimeOfDay t) {
    std::tm tm{};
    tm.tm_year = 126;
    tm.tm_mday = 1;
    tm.tm_hour = t.Hour;
    tm.tm_min = t.Minute;
    tm.tm_sec = t.Second;
    return tm;
}

// The hour as the clock line shows it.
int ShownHour(int hour, bool military) {
    if (military)
        return hour;
    return hour == 0 ? 12 : hour > 12 ? hour - 12 : hour;
}

std::string TwentyFourHour(TimeOfDay t) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.Hour, t.Minute, t.Second);
    return text;
}

std::string Describe(TimeOfDay t, bool military, bool binary) {
    return TwentyFourHour(t) + (military ? " (24-hour, " : " (12-hour, ") +
           (binary ? "binary)" : "hexadecimal)");
}

std::optional<int> Digits(const std::string& text, std::size_t at, std::size_t count, int base) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        const char c = text[i];
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0 || digit >= base)
            return std::nullopt;
        value = value * base + digit;
    }
    return value;
}

// Reads a clock line back: "HHHHH:MMMMMM:SSSSSS" in binary, five blanks and "HH:MM:SS" (upper-case) in
// hexadecimal. Nothing else is a clock line.
std::optional<TimeOfDay> Decode(const std::string& line, bool binary) {
    std::optional<int> h, m, s;
    if (binary) {
        if (line.size() != 19 || line[5] != ':' || line[12] != ':')
            return std::nullopt;
        h = Digits(line, 0, 5, 2);
        m = Digits(line, 6, 6, 2);
        s = Digits(line, 13, 6, 2);
    } else {
        if (line.size() != 13 || line.substr(0, 5) != "     " || line[7] != ':' || line[10] != ':')
            return std::nullopt;
        h = Digits(line, 5, 2, 16);
        m = Digits(line, 8, 2, 16);
        s = Digits(line, 11, 2, 16);
    }
    if (!h || !m || !s)
        return std::nullopt;
    return TimeOfDay{*h, *m, *s};
}

// The face the clock's panel must show for a line: 292 by 28, a lowered frame, 19 cells of 5 by 7 dots of
// 2 by 2 pixels one pixel apart, the first cell at (4, 4), cells 15 pixels apart; lime dots at intensity 127
// are (0, 253, 0), unlit dots green, the background black.
std::vector<tk::Pixel> ExpectedFace(const std::string& line) {
    constexpr int width = 292;
    constexpr int height = 28;
    const tk::Pixel shadow = tk::ColorToPixel(tk::clBtnShadow);
    const tk::Pixel highlight = tk::ColorToPixel(tk::clBtnHighlight);
    const tk::Pixel lit = tk::RGBToPixel(tk::RGB(0, 253, 0));
    const tk::Pixel unlit = tk::RGBToPixel(tk::clGreen);
    std::vector<tk::Pixel> face(width * height, tk::RGBToPixel(tk::clBlack));
    const auto put = [&](int x, int y, tk::Pixel p) {
        face[static_cast<std::size_t>(y * width + x)] = p;
    };
    for (int x = 0; x < width; ++x) {
        put(x, height - 1, highlight);
        put(x, 0, shadow);
    }
    for (int y = 1; y < height - 1; ++y) {
        put(0, y, shadow);
        put(width - 1, y, highlight);
    }
    for (int k = 0; k < 19; ++k) {
        const auto code = static_cast<std::uint8_t>(k < static_cast<int>(line.size()) ? line[k] : ' ');
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col) {
                const tk::Pixel dot = lcd::GlyphDot(lcd::CharSet5x7, code, row, col) ? lit : unlit;
                const int x = 4 + 15 * k + 3 * col;
                const int y = 4 + 3 * row;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        put(x + dx, y + dy, dot);
            }
    }
    return face;
}

// Names the first pixel that differs, or nothing when the surface shows the face.
std::optional<std::string> FirstWrongPixel(const tk::TBitmap& surface, const std::vector<tk::Pixel>& face) {
    if (surface.Width() != 292 || surface.Height() != 28) {
        std::ostringstream out;
        out << "surface is " << surface.Width() << " by " << surface.Height();
        return out.str();
    }
    const std::vector<tk::Pixel>& pixels = surface.Pixels();
    for (std::size_t i = 0; i < face.size(); ++i)
        if (pixels[i] != face[i]) {
            std::ostringstream out;
            out << "pixel (" << i % 292 << ", " << i / 292 << ") is " << std::hex << pixels[i]
                << ", expected " << face[i];
            return out.str();
        }
    return std::nullopt;
}

class ClockDay : public ::testing::Test {
protected:
    ClockDay() {
        std::string pattern = (std::filesystem::temp_directory_path() / "clock-soak-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
        MilitaryFormat = true;
        BinaryFormat = true;
        app_.Initialize();
        app_.SetTitle("Kelvor Binary Clock");
        TMainOptions options;
        options.SettingsDir = dir_.string();
        options.Now = [this] {
            return ToTm(now_);
        };
        frm_main = &app_.CreateForm<Tfrm_main>(std::move(options));
        form_ = frm_main;
    }
    ~ClockDay() override {
        frm_main = nullptr;
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // One tick of the clock's timer at the given second, in the given form.
    void Tick(TimeOfDay t, bool military, bool binary) {
        now_ = t;
        MilitaryFormat = military;
        BinaryFormat = binary;
        form_->time_tickTimer(form_->time_tick);
    }

    std::filesystem::path dir_;
    TimeOfDay now_{0, 0, 0};
    testsupport::ServiceDoubles services_; // before the application, whose windows hold timers
    tk::VirtualTimerService& timers_ = services_.Timers;
    tk::RecordingMessageService& messages_ = services_.Messages;
    tkqt::TApplication app_;
    testsupport::ServiceScope serviceScope_{services_}; // after the application, which installs Qt services
    Tfrm_main* form_ = nullptr;
};

// Stops a loop after a few failures, so that one fault does not print a day of messages.
class FailureBudget {
public:
    bool Spent() const { return failures_ >= 5; }
    void Fail(const std::string& what) {
        ++failures_;
        ADD_FAILURE() << what;
    }

private:
    int failures_ = 0;
};

TEST_F(ClockDay, EverySecondInEveryFormReadsBackAsItsTime) {
    // Composing is what is soaked here; drawing has the test below.
    form_->LCDScreen2.SetVisible(false);
    FailureBudget budget;
    for (const bool military : {true, false}) {
        for (const bool binary : {true, false}) {
            for (int second = 0; second < kSecondsPerDay && !budget.Spent(); ++second) {
                const TimeOfDay t = At(second);
                Tick(t, military, binary);
                const tk::TStringList& lines = form_->LCDScreen2.Lines();
                if (lines.Count() != 1) {
                    budget.Fail(Describe(t, military, binary) + ": Lines holds " +
                                std::to_string(lines.Count()) + " lines");
                    continue;
                }
                const TimeOfDay expected{ShownHour(t.Hour, military), t.Minute, t.Second};
                if (Decode(lines[0], binary) != expected)
                    budget.Fail(Describe(t, military, binary) + ": the line reads '" + lines[0] + "'");
                if (form_->LCDScreen2.DisplayLines()[0].substr(0, lines[0].size()) != lines[0])
                    budget.Fail(Describe(t, military, binary) + ": the display shows '" +
                                form_->LCDScreen2.DisplayLines()[0] + "'");
                if (military && form_->Label1.Caption() != TwentyFourHour(t))
                    budget.Fail(Describe(t, military, binary) + ": the label reads '" +
                                form_->Label1.Caption() + "'");
            }
        }
    }
    EXPECT_TRUE(messages_.Boxes.empty());
}

TEST_F(ClockDay, EverySecondIsDrawnAsItsFace) {
    FailureBudget budget;
    int drawn = 0;
    for (int second = 0; second < kSecondsPerDay && !budget.Spent(); ++second) {
#ifdef KELVOR_SOAK_SAMPLED
        // Every seventh second, and the last: seven is prime to 60 and to the four forms' turn, so the sample
        // still meets every second value in every form.
        if (second % 7 != 0 && second != kSecondsPerDay - 1)
            continue;
#endif
        // The forms take turns, so that each is drawn at every hour of the day.
        const bool military = second % 4 < 2;
        const bool binary = second % 2 == 0;
        const TimeOfDay t = At(second);
        Tick(t, military, binary);
        ++drawn;
        if (const auto wrong =
                FirstWrongPixel(form_->LCDScreen2.Surface(), ExpectedFace(form_->LCDScreen2.Lines()[0])))
            budget.Fail(Describe(t, military, binary) + ": " + *wrong);
    }
    EXPECT_GT(drawn, 1000);
    EXPECT_TRUE(messages_.Boxes.empty());
}

// The faces of a few chosen moments, against the line the clock must show (not the one it shows).
TEST_F(ClockDay, ChosenSecondsShowTheirFaces) {
    struct Case {
        TimeOfDay Time;
        bool Military, Binary;
        std::string Line;
    };
    const Case cases[] = {
        {{0, 0, 0}, true, true, "00000:000000:000000"},  {{0, 0, 0}, false, true, "01100:000000:000000"},
        {{13, 5, 9}, true, true, "01101:000101:001001"}, {{13, 5, 9}, false, false, "     01:05:09"},
        {{12, 59, 59}, true, false, "     0C:3B:3B"},    {{23, 59, 59}, false, true, "01011:111011:111011"},
        {{23, 59, 59}, true, false, "     17:3B:3B"},
    };
    for (const Case& c : cases) {
        Tick(c.Time, c.Military, c.Binary);
        const auto wrong = FirstWrongPixel(form_->LCDScreen2.Surface(), ExpectedFace(c.Line));
        EXPECT_FALSE(wrong) << Describe(c.Time, c.Military, c.Binary) << ": " << wrong.value_or("");
    }
}

} // namespace
} // namespace kelvor::soak

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication qt(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
