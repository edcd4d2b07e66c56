// SPDX-License-Identifier: MIT
#pragma once

#include "term/Palette.h"
#include "tk/Color.h"

#include <cstddef>
#include <string>
#include <vector>

namespace lcd {
class TLCDScreen;
}

namespace term {

/// The dots of a display control as its surface shows them, with the gaps between characters and lines.
///
/// Across, each character contributes its `DotColumns` dot columns, and one gap column follows every
/// character but the last when `CharSpacing` is not 0; down, each display line contributes its `DotRows`
/// dot rows, and one gap row follows every line but the last when `LineSpacing` is not 0. A dot's colour is
/// the surface pixel at the centre of its box, so inverse and blinking text, intensity and every colour
/// come out as they were painted; a gap is the control's `Color`. All colours are plain $00BBGGRR.
struct TDotGrid {
    int Columns = 0;
    int Rows = 0;
    std::vector<tk::TColor> Colors; ///< row by row from the top
    std::vector<bool> IsDot;        ///< false for the places of a gap

    std::size_t Index(int column, int row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(Columns) +
               static_cast<std::size_t>(column);
    }
    tk::TColor At(int column, int row) const { return Colors[Index(column, row)]; }
};

/// Samples the control's surface as the last paint left it; nothing is painted here. An invisible control,
/// and any part of the grid that its surface does not cover, shows its `Color`.
TDotGrid SampleDots(const lcd::TLCDScreen& screen);

/// Terminal text of a dot picture: one terminal cell for each two by two dots, drawn with the quadrant
/// block characters (U+2580 to U+259F) or a blank, the one colour as foreground and the other as
/// background; an odd last column or row pairs with `padding`. Dots keep their exact colours. A terminal
/// cell holds two colours only, so where a gap meets two dots of different colours in one cell, the gap takes
/// the dot colour nearer to its own. Colour sequences are left out where they would repeat; every line ends
/// with `ESC[0m` and holds no line break, so that a caller can place it (in a frame, or at a cursor
/// position when redrawing in place).
struct TFaceText {
    int Columns = 0;                ///< terminal cells per line
    std::vector<std::string> Lines; ///< UTF-8
};

TFaceText DrawDots(const TDotGrid& dots, TColorMode mode, tk::TColor padding);

/// The control drawn in the terminal: DrawDots of SampleDots, padded with its `Color`. The clock's face
/// (19 characters of 5x7 dots, `CharSpacing` 1) takes 57 columns and 4 lines.
TFaceText DrawScreen(const lcd::TLCDScreen& screen, TColorMode mode);

/// Terminal columns and lines that DrawScreen gives for the control's present geometry, without drawing.
struct TFaceSize {
    int Columns = 0;
    int Lines = 0;
};
TFaceSize FaceSize(const lcd::TLCDScreen& screen);

/// The lines one after another, each followed by LF: a frame for a stream that is no terminal.
std::string JoinLines(const TFaceText& face);

} // namespace term
