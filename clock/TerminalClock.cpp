// SPDX-License-Identifier: MIT
#include "TerminalClock.h"

#include "AboutInfo.h"
#include "kelvor-lcd/Version.h"
#include "term/Face.h"
#include "term/Palette.h"
#include "term/Session.h"
#include "tk/FormDescription.h"
#include "tk/IniFile.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>

namespace kelvor {

namespace {

bool FileExists(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    return !error && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

// Cells a UTF-8 text takes: one per character; the clock's texts hold no wide characters.
int TextWidth(const std::string& text) {
    return static_cast<int>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

TClockChoices StartupChoices(const std::string& settingsFile) {
    TClockChoices choices;
    if (FileExists(settingsFile)) {
        const tk::TIniFile file(settingsFile);
        choices.MilitaryFormat = file.ReadBool("GENERAL", "MILITARY_FORMAT", false);
        choices.BinaryFormat = file.ReadBool("GENERAL", "BINARY_FORMAT", false);
        choices.AlwaysOnTop = file.ReadBool("GENERAL", "ALWAYS_ON_TOP", false);
        choices.NumericTime = file.ReadBool("GENERAL", "NUMERIC_TIME", false);
        return choices;
    }
    tk::TIniFile file(settingsFile);
    file.WriteBool("GENERAL", "MILITARY_FORMAT", true);
    file.WriteBool("GENERAL", "BINARY_FORMAT", true);
    file.WriteBool("GENERAL", "ALWAYS_ON_TOP", false);
    file.WriteBool("GENERAL", "NUMERIC_TIME", true);
    return choices;
}

TTerminalClock::TTerminalClock(std::string settingsDir, TimeSource now)
    : settingsDir_(std::move(settingsDir)), now_(std::move(now)),
      display_(std::make_unique<lcd::TLCDScreen>()) {
    display_->SetName("LCDScreen2");
    tk::ReadFormDescription(LCDScreen2Form, "LCDScreen2", lcd::TLCDScreen::PropertyTable(), *display_);
    try {
        choices_ = StartupChoices(SettingsFile());
    } catch (const std::exception& e) {
        message_ = e.what();
    }
    Tick();
}

void TTerminalClock::Tick() {
    const std::tm now = now_();
    numericTime_ = ComposeNumericTime(now, choices_.MilitaryFormat);
    display_->Lines().Clear();
    display_->Lines().Add(ComposeClockLine(now, choices_.MilitaryFormat, choices_.BinaryFormat));
}

void TTerminalClock::Store(const char* key, bool value) {
    try {
        tk::TIniFile(SettingsFile()).WriteBool("GENERAL", key, value);
    } catch (const std::exception& e) {
        message_ = e.what();
    }
}

bool TTerminalClock::Key(char key) {
    if (screen_ == TScreen::About) {
        screen_ = TScreen::Clock;
        return true;
    }
    message_.clear();
    switch (key) {
    case 'n':
    case 'N':
        choices_.NumericTime = !choices_.NumericTime;
        Store("NUMERIC_TIME", choices_.NumericTime);
        break;
    case '2':
        choices_.MilitaryFormat = !choices_.MilitaryFormat;
        Store("MILITARY_FORMAT", choices_.MilitaryFormat);
        break;
    case 'b':
    case 'B':
    case 'h':
    case 'H': {
        const bool binary = key == 'b' || key == 'B';
        if (choices_.BinaryFormat == binary)
            break;
        choices_.BinaryFormat = binary;
        Store("BINARY_FORMAT", binary);
        break;
    }
    case 't':
    case 'T':
        message_ = "Always On Top has no meaning in a terminal.";
        break;
    case 'a':
    case 'A':
        screen_ = TScreen::About;
        break;
    case 'x':
    case 'X':
    case 'q':
    case 'Q':
    case term::kEscape:
        return false;
    default:
        break;
    }
    // A change of form shows at once here: there is no menu in front of the face to close first.
    Tick();
    return true;
}

TTerminalClock::TFrame TTerminalClock::Frame(int columns, int lines, bool trueColor) const {
    TFrame frame;
    auto text = [&frame](std::string line) {
        frame.Widths.push_back(TextWidth(line));
        frame.Lines.push_back(std::move(line));
    };
    if (screen_ == TScreen::About) {
        text("Kelvor Binary Clock v" KELVOR_LCD_VERSION_SHORT);
        text(about::CreditLine);
        text("");
        text(std::string("Home Page : ") + about::HomePage);
        text(std::string("E-Mail : ") + about::MailAddress);
        text("");
        text("Press a key to return to the clock.");
    } else {
        const term::TFaceText face = term::DrawScreen(*display_, trueColor ? term::TColorMode::TrueColor
                                                                           : term::TColorMode::Palette256);
        for (const std::string& line : face.Lines) {
            frame.Lines.push_back(line);
            frame.Widths.push_back(face.Columns);
        }
        if (choices_.NumericTime) {
            text("");
            text(numericTime_);
        }
    }
    if (!message_.empty()) {
        text("");
        text(message_);
    }
    const int wide = frame.Widths.empty() ? 0 : *std::max_element(frame.Widths.begin(), frame.Widths.end());
    const int high = static_cast<int>(frame.Lines.size());
    if (wide > columns || high > lines) {
        std::string line = "Terminal too small for the clock: it needs " + std::to_string(wide) + " by " +
                           std::to_string(high) + ", this one is " + std::to_string(columns) + " by " +
                           std::to_string(lines) + ".";
        if (TextWidth(line) > columns)
            line = "Too small: needs " + std::to_string(wide) + "x" + std::to_string(high) + ".";
        if (TextWidth(line) > columns)
            line = "Too small.";
        if (TextWidth(line) > columns)
            line.resize(static_cast<std::size_t>(std::max(columns, 0)));
        frame = {};
        text(line);
    }
    return frame;
}

std::chrono::milliseconds UntilNextSecond() {
    using namespace std::chrono;
    const auto now = duration_cast<milliseconds>(system_clock::now().time_since_epoch());
    return milliseconds(1000 - now.count() % 1000);
}

namespace {

// The whole screen in one write: cleared, then each line centred at its own place.
std::string Compose(const TTerminalClock::TFrame& frame, int columns, int lines) {
    std::string out = "\x1b[0m\x1b[2J";
    const int high = static_cast<int>(frame.Lines.size());
    const int top = std::max(0, (lines - high) / 2);
    for (int i = 0; i < high; ++i) {
        const int width = frame.Widths[static_cast<std::size_t>(i)];
        const int left = std::max(0, (columns - width) / 2);
        out += "\x1b[" + std::to_string(top + i + 1) + ";" + std::to_string(left + 1) + "H";
        out += frame.Lines[static_cast<std::size_t>(i)];
        out += "\x1b[0m";
    }
    return out;
}

} // namespace

int RunTerminalClock() {
    if (!term::IsTerminal(0) || !term::IsTerminal(1)) {
        std::fputs("kelvor-binary-clock: --terminal needs a terminal for its input and output.\n", stderr);
        return 1;
    }
    try {
        term::TerminalSession session({.AlternateScreen = true,
                                       .HideCursor = true,
                                       .RawInput = true,
                                       .OnSignal = term::TSignalAction::Notify});
        TTerminalClock clock(StartupDir, LocalTimeNow);
        const bool trueColor = term::ColorModeFromEnvironment() == term::TColorMode::TrueColor;
        bool running = true;
        while (running) {
            const term::TTerminalSize size = session.Size();
            if (!session.Write(
                    Compose(clock.Frame(size.Columns, size.Lines, trueColor), size.Columns, size.Lines)))
                break;
            const term::TEvent event = session.Wait(UntilNextSecond());
            switch (event.What) {
            case term::TEvent::Kind::Timeout:
                clock.Tick();
                break;
            case term::TEvent::Kind::Key:
                running = clock.Key(event.Key);
                break;
            case term::TEvent::Kind::Resize:
                break;
            case term::TEvent::Kind::Signal:
            case term::TEvent::Kind::EndOfInput:
                running = false;
                break;
            }
        }
        const int signal = session.ReceivedSignal();
        return signal != 0 ? 128 + signal : 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kelvor-binary-clock: %s\n", e.what());
        return 1;
    }
}

} // namespace kelvor
