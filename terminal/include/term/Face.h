// SPDX-License-Identifier: MIT
#pragma once

#include "term/Palette.h"
#include "term/Terminal.h"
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
    /// Whether each dot shows nearer the control's lit colour than its unlit one; drawings without colour
    /// tell the two apart by this. Empty: every dot reads as unlit.
    std::vector<bool> IsLit;

    std::size_t Index(int column, int row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(Columns) +
               static_cast<std::size_t>(column);
    }
    tk::TColor At(int column, int row) const { return Colors[Index(column, row)]; }
};

/// Samples the control's surface as the last paint left it; nothing is painted here. An invisible control,
/// and any part of the grid that its surface does not cover, shows its `Color`.
TDotGrid SampleDots(const lcd::TLCDScreen& screen);

/// The top left `columns` by `rows` of a grid (all of it where it is smaller).
TDotGrid Crop(const TDotGrid& dots, int columns, int rows);

/// Every dot and gap repeated `zoom` times across and down: a larger face of the same picture.
TDotGrid Zoom(const TDotGrid& dots, int zoom);

/// The characters a drawing is made of.
enum class TGlyphs {
    /// Two by two dots per cell, quadrant blocks (U+2596 to U+259F) in the dots' colours.
    Quadrants,
    /// One dot across and two down per cell, without colour: full, upper and lower half blocks for lit dots,
    /// a light shade where there are only unlit ones, blank for gaps.
    Shades,
    /// As Shades in plain ASCII: `#` both lit, `'` the upper, `,` the lower, `.` unlit only, blank gaps.
    Ascii,
    /// Two by two dots per cell without colour: the lit dots as quadrant blocks, unlit dots blank like the
    /// gaps. Half the width of Shades, for a face that must fit.
    LitBlocks,
};

/// How a drawing is written: its characters, its colours, and the terminal whose own colour sequences it
/// uses (none: the common forms of ColorSequence). Shades and Ascii write no colour.
struct TDrawStyle {
    TColorMode Colors = TColorMode::Palette256;
    TGlyphs Glyphs = TGlyphs::Quadrants;
    const TTerminalProfile* Terminal = nullptr;

    /// The style a terminal takes: Quadrants in colour; without colour Shades, and Ascii whenever the locale
    /// is not UTF-8.
    static TDrawStyle For(const TTerminalProfile& profile);
    /// For, for a picture of these lit and unlit colours: where the terminal's colours cannot tell them apart
    /// (8 colours give lime and green the same entry), the style without colour.
    static TDrawStyle For(const TTerminalProfile& profile, tk::TColor lit, tk::TColor unlit);
    /// Dots per terminal cell across (2 or 1) and down (2).
    int DotsAcross() const { return Glyphs == TGlyphs::Quadrants || Glyphs == TGlyphs::LitBlocks ? 2 : 1; }
    static constexpr int DotsDown() { return 2; }
};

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
/// DrawDots in any style; in Shades and Ascii the lines hold no escape sequence at all.
TFaceText DrawDots(const TDotGrid& dots, const TDrawStyle& style, tk::TColor padding);

/// The control drawn in the terminal: DrawDots of SampleDots, padded with its `Color`. The clock's face
/// (19 characters of 5x7 dots, `CharSpacing` 1) takes 57 columns and 4 lines.
TFaceText DrawScreen(const lcd::TLCDScreen& screen, TColorMode mode);

/// Terminal columns and lines that DrawScreen gives for the control's present geometry, without drawing.
struct TFaceSize {
    int Columns = 0;
    int Lines = 0;
};
TFaceSize FaceSize(const lcd::TLCDScreen& screen);

/// The largest whole zoom (at least 1) at which a grid of that many dots fits `columns` by `lines` cells.
int FittingZoom(int dotColumns, int dotRows, const TDrawStyle& style, int columns, int lines);

/// The lines one after another, each followed by LF: a frame for a stream that is no terminal.
std::string JoinLines(const TFaceText& face);

} // namespace term
