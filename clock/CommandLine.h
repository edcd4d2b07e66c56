// SPDX-License-Identifier: MIT
#pragma once

// The clock's command line, read alike by the program users run and by the window program it starts.
// Nothing here needs Qt.

#include "SettingsLocation.h"

#include <optional>
#include <string>

namespace kelvor {

enum class TMode { Window, Terminal, Help, Version, Usage };

struct TCommandLine {
    TMode What = TMode::Window;
    std::optional<int> Zoom;  // --zoom N, for the terminal clock
    TSettingsChoice Settings; // --xdg-settings, --settings FILE
    std::string Error;        // for Usage: the line to print after "kelvor-binary-clock: ", translated
};

TCommandLine ParseCommandLine(int argc, const char* const* argv);

// What --help prints, in the user's language.
const char* UsageText();

// Answers a command line that runs no clock: --help and --version on standard output, a usage error on
// standard error. The exit status, or none when the command line runs a clock.
std::optional<int> AnswerWithoutClock(const TCommandLine& command);

// The settings file the command line chooses; none, with the reason said on standard error, where there is
// no home folder to keep it in.
std::optional<std::string> SettingsFileOrSay(const TCommandLine& command);

} // namespace kelvor
