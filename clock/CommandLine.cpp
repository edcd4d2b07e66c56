// SPDX-License-Identifier: MIT
#include "CommandLine.h"

#include "TerminalClock.h"

#include <charconv>
#include <string_view>

namespace kelvor {

namespace {

constexpr const char kUsage[] =
    "Usage: kelvor-binary-clock [--terminal [--zoom N]]\n"
    "Shows the time of day in binary or hexadecimal on a dot-matrix panel; right-click it for its menu.\n"
    "The choices are kept in options.ini in the directory the clock is started from.\n"
    "\n"
    "  --terminal  show the clock in this terminal instead of a window (keys: n numeric time, 2 24-hour\n"
    "              form, b binary form, h hexadecimal form, a about, x or q or Escape exit); the face\n"
    "              grows to the largest size that fits the terminal\n"
    "  --zoom N    with --terminal: draw every dot N times across and down (1 to 16) instead\n"
    "  --help      show this help and exit\n"
    "  --version   show the version and exit\n";

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

} // namespace

const char* UsageText() {
    return kUsage;
}

TCommandLine ParseCommandLine(int argc, const char* const* argv) {
    TCommandLine line;
    auto usage = [&line](std::string error) {
        line.What = TMode::Usage;
        line.Error = std::move(error) + " (try --help)";
        return line;
    };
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
        if (arg == "--zoom" || arg.starts_with("--zoom=")) {
            std::string_view value;
            if (arg == "--zoom") {
                if (i + 1 >= argc)
                    return usage("option '--zoom' needs a value");
                value = argv[++i];
            } else {
                value = arg.substr(7);
            }
            int zoom = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), zoom);
            if (error != std::errc() || end != value.data() + value.size() || zoom < 1 || zoom > kMaxZoom)
                return usage("invalid zoom " + Quoted(value) + ": expected a whole number from 1 to " +
                             std::to_string(kMaxZoom));
            line.Zoom = zoom;
            continue;
        }
        return usage(std::string(arg.starts_with("-") ? "unknown option " : "unexpected argument ") +
                     Quoted(arg));
    }
    if (line.Zoom && !terminal)
        return usage("option '--zoom' goes with --terminal");
    line.What = terminal ? TMode::Terminal : TMode::Window;
    return line;
}

} // namespace kelvor
