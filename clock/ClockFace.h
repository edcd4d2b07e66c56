// SPDX-License-Identifier: MIT
#pragma once

// The clock face without any window: the display's line, the label's text and the settings file's place,
// shared by the window and the terminal clock.

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

namespace kelvor {

// The Digits lowest bits of Value's two's-complement pattern, most significant first; empty for Digits of 0
// or less. Positions from 32 up repeat the sign bit.
std::string FormatBinaryDigits(std::int32_t Value, std::int32_t Digits);

// 0 becomes 12, 13 to 23 become 1 to 11.
int TwelveHourHour(int hour);

// The display's line: "HHHHH:MMMMMM:SSSSSS" in binary, or five blanks and "HH:MM:SS" in hexadecimal.
std::string ComposeClockLine(const std::tm& time, bool military, bool binary);
// The label's text: "HH:MM:SS" in 24-hour form, else the user's long time format (LC_TIME).
std::string ComposeNumericTime(const std::tm& time, bool military);

// What assistive technology calls the panel in each form.
std::string ClockName(bool binary);
// The panel read out, from the texts the window shows: the numeric time as the label has it, then the
// line's groups, e.g. "13:05:09, binary 01101 000101 001001" or "13:05:09, hexadecimal 0D 05 09".
std::string ComposeSpokenTime(std::string_view numericTime, std::string_view clockLine, bool binary);

// Where the clock reads the time of day from.
using TimeSource = std::function<std::tm()>;
// One reading of the local clock.
std::tm LocalTimeNow();

// The settings file in a directory, joined as plain text.
std::string SettingsPath(std::string_view directory);

// The display control's stored settings, as a form description.
extern const std::string_view LCDScreen2Form;

// The current directory when the program started, before any window existed: it holds the settings file.
extern const std::string StartupDir;

} // namespace kelvor
