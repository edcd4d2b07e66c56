// SPDX-License-Identifier: MIT
// The clock face: the display's line and the label's text from one time of day.

#include "ClockFace.h"

#include "tk/Conversions.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <langinfo.h>
#include <system_error>
#include <vector>

namespace kelvor {

namespace {

// Turns one reading of the time into the texts a clock shows. ComposeClockLine makes the panel's
// line and ComposeNumericTime the label's text from the same std::tm, and ComposeSpokenTime joins
// those two results, so it has to come after them. The composing functions keep no state between
// calls, though the non-military label depends on the process locale.
std::string CurrentDirectory() {
    std::error_code error;
    const std::filesystem::path dir = std::filesystem::current_path(error);
    // A directory that cannot be named (removed under us) still refuses every write made relative to it.
    return error ? std::string(".") : dir.string();
}

} // namespace

// Set during static initialization, so a later change of directory does not move it. Static
// initializers in other source files cannot count on it being filled yet.
const std::string StartupDir = CurrentDirectory();

// The 19 characters match the binary line: 5 + 1 + 6 + 1 + 6.
const std::string_view LCDScreen2Form = R"(object LCDScreen2: TLCDScreen
  Left = 6
  Top = 8
  Width = 292
  Height = 28
  AnimationDelay = 250
  AnimationEnabled = False
  AnimationRepeating = False
  BorderColor = clBlack
  BorderSpace = 3
  BorderStyle = bsLowered
  CharSpacing = 1
  Color = clBlack
  DotMatrix = mat5x7
  DotMatrixBorders = []
  HorzScrollMode = smIndependant
  Intensity = 127
  LineSpacing = 1
  NoOfLines = 1
  NoOfChars = 19
  PixelHeight = 2
  PixelOff = clGreen
  PixelOn = clLime
  PixelShape = psSquare
  PixelSize = pixCustom
  PixelSpacing = 1
  PixelWidth = 2
  SpecialEffects = []
end
)";

std::string FormatBinaryDigits(std::int32_t Value, std::int32_t Digits) {
    if (Digits <= 0)
        return {};
    // Shifting the unsigned pattern keeps negative values well defined.
    const auto bits = static_cast<std::uint32_t>(Value);
    std::string result;
    result.reserve(static_cast<std::size_t>(Digits));
    for (std::int32_t i = Digits - 1; i >= 0; --i) {
        // Shifting 32 bits by 32 or more is undefined, so higher positions read bit 31: -1 in 40
        // digits gives 40 ones.
        const std::int32_t bit = i > 31 ? 31 : i;
        result += ((bits >> bit) & 1u) != 0 ? '1' : '0';
    }
    return result;
}

int TwelveHourHour(int hour) {
    if (hour == 0)
        return 12;
    // 12 passes unchanged, so noon and midnight both read 12.
    return hour > 12 ? hour - 12 : hour;
}

std::string ComposeClockLine(const std::tm& time, bool military, bool binary) {
    const int hour = military ? time.tm_hour : TwelveHourHour(time.tm_hour);
    if (binary)
        return FormatBinaryDigits(hour, 5) + ":" + FormatBinaryDigits(time.tm_min, 6) + ":" +
               FormatBinaryDigits(time.tm_sec, 6);
    return "     " + tk::IntToHex(static_cast<std::uint32_t>(hour), 2) + ":" +
           tk::IntToHex(static_cast<std::uint32_t>(time.tm_min), 2) + ":" +
           tk::IntToHex(static_cast<std::uint32_t>(time.tm_sec), 2);
}

namespace {

std::string FormatTime(const char* format, const std::tm& time) {
    std::vector<char> buffer(64);
    // strftime gives 0 both for "too small" and for an empty result; stop growing at a sane size.
    while (buffer.size() <= 4096) {
        // On 0 the buffer's contents are unspecified, so only a positive count is used. Sizes run
        // from 64 to 4096 by doubling, seven tries before the empty result.
        const std::size_t n = std::strftime(buffer.data(), buffer.size(), format, &time);
        if (n > 0)
            return std::string(buffer.data(), n);
        buffer.resize(buffer.size() * 2);
    }
    return {};
}

} // namespace

std::string ComposeNumericTime(const std::tm& time, bool military) {
    if (military) {
        // Room for any int values: three of at most 11 characters, two colons and the terminator
        // make 36.
        std::array<char, 40> text{};
        std::snprintf(text.data(), text.size(), "%02d:%02d:%02d", time.tm_hour, time.tm_min, time.tm_sec);
        return text.data();
    }
    // This follows the locale set with setlocale. A locale with a 24-hour format keeps it here,
    // while the panel's line still counts to 12.
    const char* format = nl_langinfo(T_FMT);
    if (format == nullptr || *format == '\0')
        format = "%H:%M:%S";
    return FormatTime(format, time);
}

std::string ClockName(bool binary) {
    return binary ? "Binary clock" : "Hexadecimal clock";
}

std::string ComposeSpokenTime(std::string_view numericTime, std::string_view clockLine, bool binary) {
    // The panel's groups with blanks for its colons, which a reader would speak as words.
    std::string groups(clockLine.substr(std::min(clockLine.find_first_not_of(' '), clockLine.size())));
    for (char& c : groups)
        if (c == ':')
            c = ' ';
    return std::string(numericTime) + (binary ? ", binary " : ", hexadecimal ") + groups;
}

std::tm LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // The result goes into the caller's own struct, not the static one that localtime shares
    // between calls.
    localtime_r(&now, &local);
    return local;
}

std::string SettingsPath(std::string_view directory) {
    return std::string(directory) + "/options.ini";
}

} // namespace kelvor
