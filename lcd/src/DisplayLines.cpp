// SPDX-License-Identifier: MIT
#include "ControlCodes.h"
#include "lcd/LCDScreen.h"

#include <algorithm>
#include <string>

namespace lcd {

namespace {

// Appends blanks to a non-empty line until it is `length` long; empty lines and long enough ones stay.
void PadLine(tk::TStringList& list, int index, int length) {
    const std::string& line = list[index];
    if (line.empty() || static_cast<int>(line.size()) >= length)
        return;
    std::string padded = line;
    padded.resize(static_cast<std::size_t>(length), code::Char(code::Blank));
    list.Put(index, std::move(padded));
}

} // namespace

std::uint8_t CountControlChars(std::string_view text) {
    // Counted as the 8-bit quantity it is: a line with more than 255 of them wraps.
    std::uint8_t count = 0;
    for (const char c : text)
        if (code::IsControl(static_cast<std::uint8_t>(c)))
            ++count;
    return count;
}

std::uint8_t MaxControlChars(const tk::TStringList& list) {
    std::uint8_t most = 0;
    for (const std::string& line : list.Strings())
        most = std::max(most, CountControlChars(line));
    return most;
}

void TLCDScreen::LinesChanged() {
    FDisplayLines->Assign(*FLines);
    PadDisplayLines();
    Paint();
}

void TLCDScreen::PadDisplayLines() {
    tk::TStringList& lines = *FDisplayLines;
    while (lines.Count() < FNoOfLines)
        lines.Add(std::string());

    if (FHorzScrollMode == THorzScrollMode::smIndependant) {
        // Every line gets room for the most control characters of any line of Lines.
        const int length = FNoOfChars + MaxControlChars(*FLines);
        for (int i = 0; i < lines.Count(); ++i)
            PadLine(lines, i, length);
        return;
    }

    // smDependant: one common visible width, that of the widest line or NoOfChars.
    int width = FNoOfChars;
    for (const std::string& line : lines.Strings())
        width = std::max(width, static_cast<int>(line.size()) - CountControlChars(line));
    for (int i = 0; i < lines.Count(); ++i)
        PadLine(lines, i, CountControlChars(lines[i]) + width);
}

} // namespace lcd
