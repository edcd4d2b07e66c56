// SPDX-License-Identifier: MIT
#include "TerminalClock.h"

#include "AboutInfo.h"
#include "Texts.h"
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

// Characters that terminals show two cells wide: the East Asian wide and full-width ranges (the Japanese
// texts' kana, kanji and full-width punctuation among them).
bool Wide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// Cells a UTF-8 text takes: one per character, two for a wide one.
int TextWidth(const std::string& text) {
    int width = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80    ? 1
                                   : lead >= 0xF0 ? 4
                                   : lead >= 0xE0 ? 3
                                   : lead >= 0xC0 ? 2
                                                  : 1;
        char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (std::size_t k = 1; k < length && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        width += Wide(c) ? 2 : 1;
        i += length;
    }
    return width;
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
    : TTerminalClock(TSettingsFile{SettingsPath(settingsDir)}, std::move(now)) {}

TTerminalClock::TTerminalClock(TSettingsFile settingsFile, TimeSource now)
    : settingsFile_(std::move(settingsFile.Path)), now_(std::move(now)),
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
        message_ = texts::Tr("TerminalClock", "Always On Top has no meaning in a terminal.");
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
        // The about box's own words.
        text(texts::Arg(texts::Tr("TForm2", "Kelvor Binary Clock v%1"), {KELVOR_LCD_VERSION_SHORT}));
        text(about::CreditLine);
        text("");
        text(std::string(texts::Tr("TForm2", "Home Page :")) + " " + about::HomePage);
        text(std::string(texts::Tr("TForm2", "E-Mail :")) + " " + about::MailAddress);
        text("");
        text(texts::Tr("TerminalClock", "Press a key to return to the clock."));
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
        const std::string w = std::to_string(wide), h = std::to_string(high);
        std::string line = texts::Arg(
            texts::Tr("TerminalClock",
                      "Terminal too small for the clock: it needs %1 by %2, this one is %3 by %4."),
            {w, h, std::to_string(columns), std::to_string(lines)});
        if (TextWidth(line) > columns)
            line = texts::Arg(texts::Tr("TerminalClock", "Too small: needs %1x%2."), {w, h});
        if (TextWidth(line) > columns)
            line = texts::Tr("TerminalClock", "Too small.");
        // Cut between characters, never inside one.
        while (!line.empty() && TextWidth(line) > columns) {
            std::size_t last = line.size() - 1;
            while (last > 0 && (static_cast<unsigned char>(line[last]) & 0xC0) == 0x80)
                --last;
            line.resize(last);
        }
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

int RunTerminalClock(const std::string& settingsFile) {
    if (!term::IsTerminal(0) || !term::IsTerminal(1)) {
        std::fprintf(stderr, "kelvor-binary-clock: %s\n",
                     texts::Tr("TerminalClock", "--terminal needs a terminal for its input and output."));
        return 1;
    }
    try {
        term::TerminalSession session({.AlternateScreen = true,
                                       .HideCursor = true,
                                       .RawInput = true,
                                       .OnSignal = term::TSignalAction::Notify});
        TTerminalClock clock(TTerminalClock::TSettingsFile{settingsFile}, LocalTimeNow);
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
