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
// on.
void ApplySetup(lcd::TLCDScreen& screen, const std::vector<SetupStep>& steps);

} // namespace lcdscreen
