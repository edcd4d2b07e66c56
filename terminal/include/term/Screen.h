// SPDX-License-Identifier: MIT
#pragma once

// A terminal's screen as cells, so that a program that redraws every second sends only the cells that
// changed.

#include "term/Face.h"
#include "term/Terminal.h"
#include "tk/Color.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace term {

/// The text of one cell, held in place: one character of up to four bytes of UTF-8 and what combining marks
/// still fit; empty for the second column of a wide character.
class TGlyph {
public:
    TGlyph() : TGlyph(" ") {}
    TGlyph(const char* text) : TGlyph(std::string_view(text)) {}
    TGlyph(const std::string& text) : TGlyph(std::string_view(text)) {}
    TGlyph(std::string_view text) { Append(text); }

    std::string_view View() const { return {bytes_.data(), size_}; }
    bool empty() const { return size_ == 0; }
    /// Adds the text, or nothing when it does not fit.
    void Append(std::string_view text) {
        if (text.size() > bytes_.size() - size_)
            return;
        for (const char c : text)
            bytes_[size_++] = c;
    }
    friend bool operator==(const TGlyph&, const TGlyph&) = default;

private:
    std::array<char, 7> bytes_{};
    std::uint8_t size_ = 0;
};

/// One terminal cell: its text and colours as the terminal shows them (none: the terminal's default). A
/// quadrant block keeps its quarters in `Quadrants` (1 top left, 2 top right, 4 bottom left, 8 bottom
/// right: the foreground's) in one form only, the top left quarter always the background's, so that two
/// cells that look alike compare equal. The second column of a wide character has an empty Glyph.
struct TCell {
    TGlyph Glyph;
    std::optional<tk::TColor> Fg;
    std::optional<tk::TColor> Bg;
    std::int8_t Quadrants = -1; ///< -1: text, not a block
    friend bool operator==(const TCell&, const TCell&) = default;
};

using TCellLine = std::vector<TCell>;

/// The drawing of DrawDots as cells, a line of cells for each line of the drawing.
std::vector<TCellLine> FaceCells(const TDotGrid& dots, const TDrawStyle& style, tk::TColor padding);

/// Text in the terminal's default colours, one cell per column: a wide character (East Asian scripts)
/// takes two. Widths come from the locale (`wcwidth`); bytes it cannot decode take one column each.
TCellLine TextCells(std::string_view text);

/// The columns a text takes: the length of TextCells.
int DisplayWidth(std::string_view text);

/// The cells as one line of terminal text from the default attributes, back to them at its end.
std::string RenderLine(const TCellLine& cells, const TTerminalProfile& profile);

/// A screen of cells, all blank in the default colours at first. Lines that were never written hold no cells.
class TCellScreen {
public:
    TCellScreen(int columns, int lines);
    int Columns() const { return columns_; }
    int Lines() const { return static_cast<int>(lines_.size()); }
    const TCell& At(int column, int line) const;
    /// The cells from that place on, cut at the screen's edge.
    void Put(int line, int column, const TCellLine& cells);

private:
    int columns_;
    std::vector<TCellLine> lines_; // empty: a blank line
};

/// Colour sequences already made, by colour and layer.
using TSequenceCache = std::vector<std::pair<std::pair<tk::TColor, TLayer>, std::string>>;

/// Draws screens one after another on a terminal that addresses its cursor: the first one whole (cleared
/// first), then only the cells that differ from the one before, each run of them at its place, the colour
/// sequences only where the terminal does not have them already.
class TScreenPainter {
public:
    explicit TScreenPainter(const TTerminalProfile& profile) : profile_(profile) {}

    /// What to write to show `next`.
    std::string Paint(TCellScreen next);
    /// The terminal's screen is not known any more (resized, or given to another program meanwhile): the
    /// next Paint draws all of it.
    void Invalidate() { shown_.reset(); }
    /// Whether the terminal moves straight down on a line feed (no carriage return added); then the cursor
    /// goes one line down that way where it is shorter than addressing it.
    void SetLineFeedKeepsColumn(bool keeps) { lineFeedKeepsColumn_ = keeps; }

private:
    const TTerminalProfile& profile_;
    std::optional<TCellScreen> shown_;
    std::optional<tk::TColor> fg_;
    std::optional<tk::TColor> bg_;
    TSequenceCache sequences_;
    bool lineFeedKeepsColumn_ = false;
};

} // namespace term
