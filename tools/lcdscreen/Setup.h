// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace lcd {
class TLCDScreen;
}

namespace lcdscreen {

// One SETUP option as it stood on the command line.
struct SetupStep {
    enum class Kind { Form, Set, Line, LinesFile };
    Kind What = Kind::Set;
    std::string Value; // the file, NAME=VALUE or the text, as given
};

// Applies the steps in order. Usage errors throw UsageError; an error that a setter raises is shown in the
// toolkit's error box and the next step follows, as the toolkit's default error handling lets a program go
// on. With `utf8`, every TEXT is read as UTF-8 and mapped to Windows-1252.
void ApplySetup(lcd::TLCDScreen& screen, const std::vector<SetupStep>& steps, bool utf8 = false);

// Adds the lines to the control's Lines, one add each as the control sees it, in time linear in their
// number. An error that an add raises ends the adding there and reaches the caller, as it would from a
// loop of adds.
void AddLines(lcd::TLCDScreen& screen, std::vector<std::string> lines);

// The names that NAME in --set NAME=VALUE takes, in declaration order.
std::vector<std::string> SettableNames();

// The colour names a colour value takes.
std::vector<std::string> ColourNames();

} // namespace lcdscreen
