// SPDX-License-Identifier: MIT
#pragma once

// The clock in a terminal: the window's face, drawn dot by dot as terminal text, with keys for the menu's
// commands and the same settings file. Nothing here needs a display or Qt.

#include "ClockFace.h"
#include "lcd/LCDScreen.h"
#include "term/Screen.h"
#include "term/Terminal.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvor {

// The four choices of the settings file.
struct TClockChoices {
    bool MilitaryFormat = true;
    bool BinaryFormat = true;
    bool AlwaysOnTop = false;
    bool NumericTime = true;
    friend bool operator==(const TClockChoices&, const TClockChoices&) = default;
};

// The choices at start, as the window takes them: an existing file's four keys (missing ones read as
// false), or on first run the defaults, written to a new file. A refused write throws with the file's
// "Unable to write to" message; the choices are then the defaults.
TClockChoices StartupChoices(const std::string& settingsFile);

class TTerminalClock {
public:
    enum class TScreen { Clock, About };

    TTerminalClock(std::string settingsDir, TimeSource now);
    // With the settings file named outright.
    struct TSettingsFile {
        std::string Path;
    };
    TTerminalClock(TSettingsFile settingsFile, TimeSource now);

    // One of the menu's access keys (or Escape). Applies the command and stores the choice as the menu
    // does; false when the key ends the clock. A refused write leaves the choice made for this run and
    // shows its message.
    bool Key(char key);
    // Reads the clock and composes the face as one tick of the window does.
    void Tick();

    // What the terminal shows now, as lines for a terminal of that size (without cursor placement): the face
    // with the numeric time under it, the about text, or one line saying the terminal is too small. The face
    // takes `zoom` times its dots across and down, or with none the largest zoom that fits.
    struct TFrame {
        std::vector<term::TCellLine> Cells;
        std::vector<std::string> Lines; // the cells as terminal text
        std::vector<int> Widths;        // in terminal cells
    };
    TFrame Frame(int columns, int lines, const term::TTerminalProfile& profile,
                 std::optional<int> zoom = std::nullopt) const;
    // Frame on a terminal of 256 colours, or of 24-bit colour.
    TFrame Frame(int columns, int lines, bool trueColor, std::optional<int> zoom = std::nullopt) const;
    // The frame placed on the terminal's screen: every line centred by its width, the lines centred as a
    // block.
    term::TCellScreen Screen(int columns, int lines, const term::TTerminalProfile& profile,
                             std::optional<int> zoom = std::nullopt) const;

    const TClockChoices& Choices() const { return choices_; }
    TScreen Showing() const { return screen_; }
    const std::string& Message() const { return message_; }
    const lcd::TLCDScreen& Display() const { return *display_; }
    const std::string& SettingsFile() const { return settingsFile_; }

private:
    void Store(const char* key, bool value);
    // Frame without its Lines: what the screen is composed of.
    TFrame FrameCells(int columns, int lines, const term::TTerminalProfile& profile,
                      std::optional<int> zoom) const;

    std::string settingsFile_;
    TimeSource now_;
    std::unique_ptr<lcd::TLCDScreen> display_;
    TClockChoices choices_;
    std::string numericTime_;
    std::string message_;
    TScreen screen_ = TScreen::Clock;
};

// How long until the wall clock's next second begins.
std::chrono::milliseconds UntilNextSecond();

struct TTerminalClockOptions {
    std::optional<int> Zoom; // the face's zoom; none: the largest that fits, following the terminal's size
};

// The zooms --zoom takes.
inline constexpr int kMaxZoom = 16;

// Runs the terminal clock on standard input and output until it is left, keeping its choices in
// settingsFile; the process's exit status. A terminal that cannot move its cursor is refused with one line.
int RunTerminalClock(const std::string& settingsFile, const TTerminalClockOptions& options = {});

} // namespace kelvor
