// SPDX-License-Identifier: MIT
#pragma once

// Whole-face expectations of a display control as text pictures: one character per dot ('#' lit, '.' unlit,
// '?' neither), one string per dot row, read from the control's surface. Blanks and empty lines in an
// expected picture are layout only, so cells and display lines may be set apart for reading.

#include "PixelPicture.h"
#include "lcd/LCDScreen.h"

#include <string>
#include <string_view>

namespace kelvor::test {

// Top-left pixel of cell `cell` of display line `line`.
inline tk::TPoint CellOrigin(const lcd::TLCDScreen& screen, int line, int cell) {
    const int first = screen.BorderSpace() + 1;
    return {first + cell * (screen.CellWidth() + screen.CharSpacing()),
            first + line * (screen.CellHeight() + screen.LineSpacing())};
}

// A dot is read at the centre pixel of its box, which every dot shape covers.
inline char DotAt(const lcd::TLCDScreen& screen, int line, int cell, int row, int column) {
    const tk::TPoint origin = CellOrigin(screen, line, cell);
    const int x = origin.X + column * (screen.DotWidth() + screen.PixelSpacing()) + screen.DotWidth() / 2;
    const int y = origin.Y + row * (screen.DotHeight() + screen.PixelSpacing()) + screen.DotHeight() / 2;
    const tk::Pixel p = screen.Surface().At(x, y);
    if (p == tk::ColorToPixel(screen.LitColor()))
        return '#';
    if (p == tk::ColorToPixel(screen.UnlitColor()))
        return '.';
    return '?';
}

// The dots of one cell, DotRows strings of DotColumns characters.
inline Picture CellDots(const lcd::TLCDScreen& screen, int line, int cell) {
    Picture rows;
    for (int r = 0; r < screen.DotRows(); ++r) {
        std::string row;
        for (int c = 0; c < screen.DotColumns(); ++c)
            row += DotAt(screen, line, cell, r, c);
        rows.push_back(row);
    }
    return rows;
}

enum class TLayout { Packed, ForReading };

// The dots of the whole face: each display line's dot rows, cells side by side. ForReading sets cells apart
// with a blank and display lines with an empty row.
inline Picture FaceDots(const lcd::TLCDScreen& screen, TLayout layout = TLayout::Packed) {
    Picture rows;
    for (int line = 0; line < screen.NoOfLines(); ++line) {
        if (layout == TLayout::ForReading && line > 0)
            rows.emplace_back();
        for (int r = 0; r < screen.DotRows(); ++r) {
            std::string row;
            for (int cell = 0; cell < screen.NoOfChars(); ++cell) {
                if (layout == TLayout::ForReading && cell > 0)
                    row += ' ';
                for (int c = 0; c < screen.DotColumns(); ++c)
                    row += DotAt(screen, line, cell, r, c);
            }
            rows.push_back(row);
        }
    }
    return rows;
}

// The face as painted against a picture; a mismatch names the line, cell and dot.
inline ::testing::AssertionResult FaceMatches(const lcd::TLCDScreen& screen, std::string_view expected) {
    const int columns = screen.DotColumns();
    const int rowsPerLine = screen.DotRows();
    auto where = [&](int x, int y) {
        return "dot: line " + std::to_string(y / rowsPerLine) + ", cell " + std::to_string(x / columns) +
               ", dot row " + std::to_string(y % rowsPerLine) + ", dot column " + std::to_string(x % columns);
    };
    const Picture shown = FaceDots(screen, TLayout::ForReading);
    return ComparePictures(ParsePicture(expected), FaceDots(screen), where, screen.Surface(), &shown);
}

} // namespace kelvor::test
