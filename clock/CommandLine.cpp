// SPDX-License-Identifier: MIT
#include "CommandLine.h"

#include "TerminalClock.h"
#include "Texts.h"
#include "kelvor-lcd/Version.h"

#include <charconv>
#include <cstdio>
#include <string_view>

namespace kelvor {

namespace {

// Reads the clock's arguments into a TCommandLine and answers those that need no clock.
// ParseCommandLine comes first and prints nothing: a mistake becomes TMode::Usage with its message
// in Error. AnswerWithoutClock then prints the help, version or error and gives the exit status,
// or gives none so that the caller goes on to start a clock. SettingsFileOrSay is for that later
// step, once a settings file is really needed.
constexpr const char kUsage[] = QT_TRANSLATE_NOOP(
    "Help",
    "Usage: kelvor-binary-clock [--terminal [--zoom N]] [--xdg-settings | --settings FILE]\n"
    "Shows the time of day in binary or hexadecimal on a dot-matrix panel; right-click it for its menu.\n"
    "The choices are kept in options.ini in the directory the clock is started from, unless an option\n"
    "below names another place.\n"
    "\n"
    "  --terminal       show the clock in this terminal instead of a window (keys: n numeric time,\n"
    "                   2 24-hour form, b binary form, h hexadecimal form, a about, x or q or Escape exit)\n"
    "  --zoom N         with --terminal: draw every dot N times across and down (1 to 16) instead of\n"
    "                   the largest size that fits the terminal\n"
    "  --xdg-settings   keep the choices in $XDG_CONFIG_HOME/kelvor-binary-clock/options.ini, or in\n"
    "                   ~/.config/kelvor-binary-clock/options.ini (as the desktop entry starts the clock)\n"
    "  --settings FILE  keep the choices in FILE\n"
    "  --help           show this help and exit\n"
    "  --version        show the version and exit\n");

} // namespace

const char* UsageText() {
    // QT_TRANSLATE_NOOP only marks the text for translation; the lookup happens here and needs the
    // same "Help" context.
    return texts::Tr("Help", kUsage);
}

std::optional<int> AnswerWithoutClock(const TCommandLine& command) {
    // There is no default label, so a compiler that warns about switches can point out a mode
    // added to TMode but not handled here.
    switch (command.What) {
    case TMode::Help:
        std::fputs(UsageText(), stdout);
        return 0;
    case TMode::Version:
        std::fputs("kelvor-binary-clock " KELVOR_LCD_VERSION_STRING "\n", stdout);
        return 0;
    case TMode::Usage:
        std::fprintf(stderr, "kelvor-binary-clock: %s\n", command.Error.c_str());
        return 2;
    case TMode::Terminal:
    case TMode::Window:
        break;
    }
    return std::nullopt;
}

std::optional<std::string> SettingsFileOrSay(const TCommandLine& command) {
    std::optional<std::string> file = ChooseSettingsFile(command.Settings);
    if (!file)
        std::fprintf(stderr, "kelvor-binary-clock: %s\n",
                     texts::Tr("Program", "no home folder to keep the settings in (HOME is not set)."));
    return file;
}

// Arguments are taken left to right and the first help, version or mistake ends the reading:
// "--terminal --help" gives help, but "--bad --help" gives the error for --bad. A repeated --zoom
// or --settings replaces the earlier value.
TCommandLine ParseCommandLine(int argc, const char* const* argv) {
    TCommandLine line;
    auto usage = [&line](std::string error) {
        line.What = TMode::Usage;
        line.Error = std::move(error);
        return line;
    };
    // Kept apart from line.What until the loop ends, so that --zoom may stand before or after
    // --terminal.
    bool terminal = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            line.What = TMode::Help;
            return line;
        }
        if (arg == "--version") {
            line.What = TMode::Version;
            return line;
        }
        if (arg == "--terminal") {
            terminal = true;
            continue;
        }
        if (arg == "--xdg-settings") {
            line.Settings.ConfigHome = true;
            continue;
        }
        if (arg == "--settings" || arg.starts_with("--settings=")) {
            std::string_view file;
            if (arg == "--settings") {
                if (i + 1 < argc)
                    file = argv[++i];
            } else {
                file = arg.substr(std::string_view("--settings=").size());
            }
            // Catches a missing last argument, an empty argument and a bare "--settings=" alike.
            if (file.empty())
                return usage(
                    texts::Arg(texts::Tr("Program", "%1 needs a file name (try --help)"), {"--settings"}));
            line.Settings.File = std::string(file);
            continue;
        }
        if (arg == "--zoom" || arg.starts_with("--zoom=")) {
            std::string_view value;
            if (arg == "--zoom") {
                // Only a missing argument is caught here; an empty value, as in "--zoom=", fails
                // in from_chars and is reported as an invalid zoom.
                if (i + 1 >= argc)
                    return usage(
                        texts::Arg(texts::Tr("Program", "%1 needs a number (try --help)"), {"--zoom"}));
                value = argv[++i];
            } else {
                value = arg.substr(std::string_view("--zoom=").size());
            }
            int zoom = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), zoom);
            // The end check refuses trailing text: "4x" parses as 4 but stops at the x. "+4" and "
            // 4" fail because from_chars takes neither a plus sign nor leading blanks, and a
            // number too large for int sets the error.
            if (error != std::errc() || end != value.data() + value.size() || zoom < 1 || zoom > kMaxZoom)
                return usage(texts::Arg(
                    texts::Tr("Program",
                              "invalid zoom '%1': expected a whole number from 1 to %2 (try --help)"),
                    {value, std::to_string(kMaxZoom)}));
            line.Zoom = zoom;
            continue;
        }
        // An empty argument also lands here, as an unexpected argument.
        return usage(texts::Arg(arg.starts_with("-")
                                    ? texts::Tr("Program", "unknown option '%1' (try --help)")
                                    : texts::Tr("Program", "unexpected argument '%1' (try --help)"),
                                {arg}));
    }
    // Tested after the loop, when every argument has been seen.
    if (line.Zoom && !terminal)
        return usage(texts::Arg(texts::Tr("Program", "%1 goes with --terminal (try --help)"), {"--zoom"}));
    line.What = terminal ? TMode::Terminal : TMode::Window;
    return line;
}

} // namespace kelvor
