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

// Runs the clock as terminal text. The settings file gives the choices, Tick composes the current
// time into the one line of an LCD control, and FrameCells samples that control's dots into cells,
// which Screen centres. RunTerminalClock drives this in a loop: paint, wait at most until the next
// second, then hand the event to Tick or Key, or make the painter start afresh. Tick and Key
// change the state, while Frame, FrameCells and Screen only read it, so a frame can be composed
// for any size at any moment. Exceptions from reading or writing the settings end up in message_,
// which is drawn under the face.
bool FileExists(const std::string& path) {
    std::error_code error;
    // The error_code overload reports a failure instead of throwing. A path that cannot be
    // examined therefore counts as absent, as a directory does, and StartupChoices goes on to its
    // writing branch.
    const auto status = std::filesystem::status(path, error);
    return !error && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

int TextWidth(const std::string& text) {
    return term::DisplayWidth(text);
}

term::TTerminalProfile CommonProfile(bool trueColor) {
    term::TTerminalProfile profile;
    profile.Colors = trueColor ? term::TColorMode::TrueColor : term::TColorMode::Palette256;
    return profile;
}

} // namespace

TClockChoices StartupChoices(const std::string& settingsFile) {
    TClockChoices choices;
    if (FileExists(settingsFile)) {
        // Here a missing key reads as false, although three of the four members start as true in
        // TClockChoices. A file holding only NUMERIC_TIME=1 thus gives a clock that is neither
        // military nor binary.
        const tk::TIniFile file(settingsFile);
        choices.MilitaryFormat = file.ReadBool("GENERAL", "MILITARY_FORMAT", false);
        choices.BinaryFormat = file.ReadBool("GENERAL", "BINARY_FORMAT", false);
        choices.AlwaysOnTop = file.ReadBool("GENERAL", "ALWAYS_ON_TOP", false);
        choices.NumericTime = file.ReadBool("GENERAL", "NUMERIC_TIME", false);
        return choices;
    }
    tk::TIniFile file(settingsFile);
    // These four literals must agree with the initialisers of TClockChoices. The first run returns
    // the initialisers and the next run reads what is written here, so a difference would change
    // the clock between the two.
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
        // When this throws, the assignment never happens and choices_ keeps its initialisers, so
        // the clock still starts and shows the reason as its message.
        choices_ = StartupChoices(SettingsFile());
    } catch (const std::exception& e) {
        message_ = e.what();
    }
    // Comes last because it needs the display and the choices. It also gives the first frame a
    // face, since the loop paints before it waits for anything.
    Tick();
}

void TTerminalClock::Tick() {
    // The time is read once for both texts, so the numeric time and the face cannot show different
    // seconds.
    const std::tm now = now_();
    numericTime_ = ComposeNumericTime(now, choices_.MilitaryFormat);
    // One change of the panel's one line, so that it paints once a second, not twice as Clear and Add would.
    std::string line = ComposeClockLine(now, choices_.MilitaryFormat, choices_.BinaryFormat);
    if (display_->Lines().Count() == 1) {
        // An unchanged line is left alone. This is common, because Key also ends in a Tick, often
        // within the same second.
        if (display_->Lines()[0] != line)
            display_->Lines().Put(0, std::move(line));
    } else {
        // Any other count, such as an empty list, is brought to exactly one line, so that later
        // ticks take the branch above.
        display_->Lines().Clear();
        display_->Lines().Add(std::move(line));
    }
}

// Opens the file anew for each write. Key has already changed choices_ by then, so a failure costs
// only the stored value, and the message stays until the next key pressed on the clock face.
void TTerminalClock::Store(const char* key, bool value) {
    try {
        tk::TIniFile(SettingsFile()).WriteBool("GENERAL", key, value);
    } catch (const std::exception& e) {
        message_ = e.what();
    }
}

bool TTerminalClock::Key(char key) {
    // On the about text every key, even q or Escape, only leads back to the clock. It is not
    // interpreted further, so leaving the program from there takes a second key.
    if (screen_ == TScreen::About) {
        screen_ = TScreen::Clock;
        return true;
    }
    // Cleared before the switch, not after it, so that a message set by this key's own command is
    // still there for the next frame.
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
        // Unlike n and 2, which toggle, these keys name the form they want: b binary, h the other.
        // Pressing the one already in force writes nothing to the file.
        const bool binary = key == 'b' || key == 'B';
        if (choices_.BinaryFormat == binary)
            break;
        choices_.BinaryFormat = binary;
        Store("BINARY_FORMAT", binary);
        break;
    }
    case 't':
    case 'T':
        // Only the message is set; the AlwaysOnTop choice and its stored value stay as they were.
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

TTerminalClock::TFrame TTerminalClock::Frame(int columns, int lines, bool trueColor,
                                             std::optional<int> zoom) const {
    return Frame(columns, lines, CommonProfile(trueColor), zoom);
}

TTerminalClock::TFrame TTerminalClock::Frame(int columns, int lines, const term::TTerminalProfile& profile,
                                             std::optional<int> zoom) const {
    // Only this path renders the cells to strings. Screen works from the cells directly and is
    // spared that work on each paint.
    TFrame frame = FrameCells(columns, lines, profile, zoom);
    for (const term::TCellLine& line : frame.Cells)
        frame.Lines.push_back(term::RenderLine(line, profile));
    return frame;
}

// Collects the rows, measures them, and replaces them all with one short line if they exceed the
// terminal. The rows under the face are gathered first, because their number decides how much
// height is left for the dots.
TTerminalClock::TFrame TTerminalClock::FrameCells(int columns, int lines,
                                                  const term::TTerminalProfile& profile,
                                                  std::optional<int> zoom) const {
    TFrame frame;
    auto text = [&frame](const std::string& line) {
        frame.Cells.push_back(term::TextCells(line));
    };
    std::vector<std::string> below;
    if (screen_ == TScreen::About) {
        text(texts::Arg(texts::Tr("TForm2", "Kelvor Binary Clock v%1"), {KELVOR_LCD_VERSION_SHORT}));
        text(about::CreditLine);
        text("");
        text(std::string(texts::Tr("TForm2", "Home Page :")) + " " + about::HomePage);
        text(std::string(texts::Tr("TForm2", "E-Mail :")) + " " + about::MailAddress);
        text("");
        text(texts::Tr("TerminalClock", "Press a key to return to the clock."));
    } else {
        if (choices_.NumericTime) {
            // The empty entry is a blank row above the text, so the numeric time and the message
            // take two rows each.
            below.emplace_back();
            below.push_back(numericTime_);
        }
    }
    if (!message_.empty()) {
        below.emplace_back();
        below.push_back(message_);
    }
    if (screen_ == TScreen::Clock) {
        term::TDrawStyle style = term::TDrawStyle::For(profile, tk::ColorToRGB(display_->PixelOn()),
                                                       tk::ColorToRGB(display_->PixelOff()));
        const term::TDotGrid dots = term::SampleDots(*display_);
        const int belowLines = static_cast<int>(below.size());
        // Without colour, one dot per column is twice as wide: where that does not fit, the lit dots alone
        // in quadrant blocks.
        if (style.Glyphs == term::TGlyphs::Shades && dots.Columns > columns)
            style.Glyphs = term::TGlyphs::LitBlocks;
        // With numeric time and a message shown, belowLines is 4, so a terminal of 24 lines leaves
        // 20 for the face. The lower bound of 1 keeps the height positive when the texts alone
        // fill the terminal.
        const int fit =
            term::FittingZoom(dots.Columns, dots.Rows, style, columns, std::max(1, lines - belowLines));
        const std::vector<term::TCellLine> face =
            term::FaceCells(term::Zoom(dots, zoom.value_or(fit)), style, tk::ColorToRGB(display_->Color()));
        frame.Cells.insert(frame.Cells.end(), face.begin(), face.end());
    }
    for (const std::string& line : below)
        text(line);

    auto wide = [&frame] {
        int w = 0;
        for (const term::TCellLine& line : frame.Cells)
            w = std::max(w, static_cast<int>(line.size()));
        return w;
    };
    const int needColumns = wide();
    const int needLines = static_cast<int>(frame.Cells.size());
    if (needColumns > columns || needLines > lines) {
        // The notice comes in three lengths, and the first that fits the width is taken. If 60 by
        // 10 is needed on a terminal of 40 by 8, the English long form takes 73 cells and is
        // passed over, while "Too small: needs 60x10." takes 23 and is used.
        const std::vector<std::string> sizes = {std::to_string(needColumns), std::to_string(needLines),
                                                std::to_string(columns), std::to_string(lines)};
        std::string line = texts::Arg(
            texts::Tr("TerminalClock",
                      "Terminal too small for the clock: it needs %1 by %2, this one is %3 by %4."),
            {sizes[0], sizes[1], sizes[2], sizes[3]});
        if (TextWidth(line) > columns)
            line = texts::Arg(texts::Tr("TerminalClock", "Too small: needs %1x%2."), {sizes[0], sizes[1]});
        if (TextWidth(line) > columns)
            line = texts::Tr("TerminalClock", "Too small.");
        frame.Cells.clear();
        term::TCellLine cells = term::TextCells(line);
        // The minimum makes this only ever cut the line, never pad it. Raising columns to 0 first
        // matters because a negative value would become a huge size_t and leave the line uncut.
        cells.resize(std::min(cells.size(), static_cast<std::size_t>(std::max(columns, 0))));
        frame.Cells.push_back(std::move(cells));
    }
    // Measured after the possible replacement, so Widths matches Cells entry by entry; Screen
    // indexes both with the same i.
    for (const term::TCellLine& line : frame.Cells)
        frame.Widths.push_back(static_cast<int>(line.size()));
    return frame;
}

term::TCellScreen TTerminalClock::Screen(int columns, int lines, const term::TTerminalProfile& profile,
                                         std::optional<int> zoom) const {
    const TFrame frame = FrameCells(columns, lines, profile, zoom);
    term::TCellScreen screen(columns, lines);
    const int high = static_cast<int>(frame.Cells.size());
    // An odd remainder goes below: 11 rows on 24 lines start at row 6, with 6 rows free above and
    // 7 below. Columns work the same way, with the spare one at the right.
    const int top = std::max(0, (lines - high) / 2);
    for (int i = 0; i < high; ++i) {
        const int width = frame.Widths[static_cast<std::size_t>(i)];
        screen.Put(top + i, std::max(0, (columns - width) / 2), frame.Cells[static_cast<std::size_t>(i)]);
    }
    return screen;
}

std::chrono::milliseconds UntilNextSecond() {
    using namespace std::chrono;
    const auto now = duration_cast<milliseconds>(system_clock::now().time_since_epoch());
    // The result is from 1 to 1000, never 0: at 250 ms into a second it is 750, and exactly on the
    // second it is 1000. The loop's wait therefore always has a positive length.
    return milliseconds(1000 - now.count() % 1000);
}

int RunTerminalClock(const std::string& settingsFile, const TTerminalClockOptions& options) {
    // This check and the next come before the session is opened, so their messages go to standard
    // error while the terminal is still in its ordinary state.
    if (!term::IsTerminal(0) || !term::IsTerminal(1)) {
        std::fprintf(stderr, "kelvor-binary-clock: %s\n",
                     texts::Tr("TerminalClock", "--terminal needs a terminal for its input and output."));
        return 1;
    }
    const term::TEnvironment environment = term::TEnvironment::FromProcess();
    const term::TTerminalProfile profile = term::ProfileFor(environment);
    if (!profile.Live()) {
        const std::string line = texts::Arg(
            texts::Tr(
                "TerminalClock",
                "this terminal (TERM=%1) cannot move its cursor; the terminal clock needs one that can."),
            {environment.Term ? environment.Term : ""});
        std::fprintf(stderr, "kelvor-binary-clock: %s\n", line.c_str());
        return 1;
    }
    // A clock killed while writing leaves its temporary file beside the settings; clear those of writers
    // that are gone (a running clock's is spared), as the window does.
    tk::TIniFile(settingsFile).RemoveStaleTemporaryFiles();
    try {
        // Declared first in the block, so it outlives the clock and the painter. It is given a
        // pointer into profile, which must outlive it and does, being declared outside the block.
        // If something throws, the session is destroyed before the handler below prints.
        term::TerminalSession session({.AlternateScreen = true,
                                       .HideCursor = true,
                                       .RawInput = true,
                                       .OnSignal = term::TSignalAction::Notify,
                                       .Terminal = &profile.Capabilities});
        TTerminalClock clock(TTerminalClock::TSettingsFile{settingsFile}, LocalTimeNow);
        term::TScreenPainter painter(profile);
        painter.SetLineFeedKeepsColumn(session.LineFeedKeepsColumn());
        bool running = true;
        while (running) {
            // Asked again on each pass, so a resize needs no stored size: the next frame is simply
            // composed for the new one.
            const term::TTerminalSize size = session.Size();
            if (session.Holding() &&
                !session.Write(painter.Paint(clock.Screen(size.Columns, size.Lines, profile, options.Zoom))))
                break;

            // Worked out anew on each pass, so a key pressed in mid-second shortens the next wait
            // instead of shifting the ticks away from the second's start.
            const term::TEvent event = session.Wait(UntilNextSecond());
            switch (event.What) {
            case term::TEvent::Kind::Timeout:
                clock.Tick();
                break;
            case term::TEvent::Kind::Key:
                running = clock.Key(event.Key);
                break;
            case term::TEvent::Kind::Resize:
                // Resized, or back from a stop: what the terminal shows is not known.
                painter.Invalidate();
                break;
            case term::TEvent::Kind::Signal:
            case term::TEvent::Kind::EndOfInput:
                running = false;
                break;
            }
        }
        const int signal = session.ReceivedSignal();
        // Follows the shell convention for a process ended by a signal: SIGTERM, 15, gives 143.
        // Leaving by key, end of input or a failed write gives 0 if no signal was received.
        return signal != 0 ? 128 + signal : 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kelvor-binary-clock: %s\n", e.what());
        return 1;
    }
}

} // namespace kelvor
