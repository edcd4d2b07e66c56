// SPDX-License-Identifier: MIT
#include "term/Face.h"

#include "Quadrants.h"
#include "lcd/LCDScreen.h"
#include "term/Screen.h"

#include <algorithm>
#include <array>
#include <optional>

namespace term {

namespace {

// Where the grid's columns (or rows) lie on the surface: the centre pixel of each dot, or none for a gap.
std::vector<std::optional<int>> DotCentres(int cells, int dotsPerCell, int first, int cellPitch, int dotSize,
                                           int dotSpacing, bool gaps) {
    // Entries follow grid order, so an entry's position is its grid column or row. Two cells of
    // five dots with gaps give 11 entries, the sixth of them empty.
    std::vector<std::optional<int>> centres;
    for (int cell = 0; cell < cells; ++cell) {
        if (gaps && cell > 0)
            centres.push_back(std::nullopt);
        // With first 1, cell pitch 20, dot size 3 and spacing 1, dot 2 of cell 1 lies at 1 + 20 +
        // 8 + 1 = 30. Halving rounds down, so an even dot size takes the pixel just past the
        // middle.
        for (int dot = 0; dot < dotsPerCell; ++dot)
            centres.push_back(first + cell * cellPitch + dot * (dotSize + dotSpacing) + dotSize / 2);
    }
    return centres;
}

// Must count as DotCentres does, since FaceSize relies on it instead of sampling: 16 cells of 5
// dots with gaps give 80 + 15 = 95.
int GridLength(int cells, int dotsPerCell, bool gaps) {
    return cells * dotsPerCell + (gaps ? cells - 1 : 0);
}

using detail::kQuadrants;

// Left squared because callers only compare distances; with channels of 0 to 255 the sum is at
// most 195075.
int Distance(tk::TColor a, tk::TColor b) {
    const int r = tk::GetRValue(a) - tk::GetRValue(b);
    const int g = tk::GetGValue(a) - tk::GetGValue(b);
    const int bl = tk::GetBValue(a) - tk::GetBValue(b);
    return r * r + g * g + bl * bl;
}

// Colours are compared after reduction to the mode, so two source colours that share a palette
// entry count as one here.
struct Quarter {
    tk::TColor Color; // as shown in the mode
    bool IsDot;
};

// The two colours of a cell: those of its dots when they have at most two, else the most frequent ones.
std::pair<tk::TColor, tk::TColor> CellColors(const std::array<Quarter, 4>& quarters) {
    // Parallel arrays of which the first `distinct` entries are in use. Four slots are enough, as
    // each of the four quarters adds at most one colour.
    std::array<tk::TColor, 4> colors{};
    std::array<int, 4> counts{};
    int distinct = 0;
    auto count = [&](bool dots) {
        for (const Quarter& q : quarters) {
            if (q.IsDot != dots)
                continue;
            int i = 0;
            // Stops at the colour's existing slot, or at `distinct` when the colour is new and
            // needs the next slot.
            while (i < distinct && colors[static_cast<std::size_t>(i)] != q.Color)
                ++i;
            if (i == distinct)
                colors[static_cast<std::size_t>(distinct++)] = q.Color;
            // Dots outweigh gaps, so that a gap never pushes out a dot's colour.
            counts[static_cast<std::size_t>(i)] += dots ? 4 : 1;
        }
    };
    // Dots go first and so take the lower slots, which win ties below. One dot of colour A beside
    // three gaps of colour B scores 4 against 3, so A comes first and B second.
    count(true);
    count(false);
    std::size_t first = 0;
    for (std::size_t i = 1; i < static_cast<std::size_t>(distinct); ++i)
        if (counts[i] > counts[first])
            first = i;
    // Stays empty when the cell has one colour. The pair then holds that colour twice, which
    // callers test for to draw a blank instead of a block.
    std::optional<std::size_t> second;
    for (std::size_t i = 0; i < static_cast<std::size_t>(distinct); ++i)
        if (i != first && (!second || counts[i] > counts[*second]))
            second = i;
    return {colors[first], second ? colors[*second] : colors[first]};
}

} // namespace

TDotGrid SampleDots(const lcd::TLCDScreen& screen) {
    // The same offset serves both axes: the border has one width on all sides, and the dots start
    // one pixel inside it.
    const int first = screen.BorderSpace() + 1;
    const auto xs =
        DotCentres(screen.NoOfChars(), screen.DotColumns(), first, screen.CellWidth() + screen.CharSpacing(),
                   screen.DotWidth(), screen.PixelSpacing(), screen.CharSpacing() > 0);
    const auto ys =
        DotCentres(screen.NoOfLines(), screen.DotRows(), first, screen.CellHeight() + screen.LineSpacing(),
                   screen.DotHeight(), screen.PixelSpacing(), screen.LineSpacing() > 0);
    // The three reference colours and the sampled pixels are all brought to plain RGB, so that
    // they can be compared with each other.
    const tk::TColor background = tk::ColorToRGB(screen.Color());
    const tk::TColor lit = tk::ColorToRGB(screen.PixelOn());
    const tk::TColor unlit = tk::ColorToRGB(screen.PixelOff());
    const tk::TBitmap& surface = screen.Surface();

    TDotGrid grid;
    grid.Columns = static_cast<int>(xs.size());
    grid.Rows = static_cast<int>(ys.size());
    grid.Colors.reserve(xs.size() * ys.size());
    grid.IsDot.reserve(xs.size() * ys.size());
    for (const auto& y : ys)
        for (const auto& x : xs) {
            // A crossing with a gap on either axis is not a dot, because one of the two centres is
            // then empty.
            const bool isDot = x && y;
            // The order matters: `isDot` guards the dereferences that follow. A dot past the
            // surface's edge, or on a hidden screen, stays a dot but takes the background colour
            // and counts as unlit.
            const bool onSurface = isDot && screen.Visible() && *x < surface.Width() && *y < surface.Height();
            const tk::TColor color = onSurface ? tk::PixelToRGB(surface.At(*x, *y)) : background;
            grid.Colors.push_back(color);
            grid.IsDot.push_back(isDot);
            // Lit means nearer to the lit colour than to the unlit one. A tie is unlit, so a
            // screen whose two colours are equal has no lit dots at all.
            grid.IsLit.push_back(onSurface && Distance(color, lit) < Distance(color, unlit));
        }
    return grid;
}

// Keeps the top left part. Sizes beyond the grid are cut to it and negative ones become 0, so
// every index read below is within the source.
TDotGrid Crop(const TDotGrid& dots, int columns, int rows) {
    TDotGrid out;
    out.Columns = std::clamp(columns, 0, dots.Columns);
    out.Rows = std::clamp(rows, 0, dots.Rows);
    // IsLit is optional in a grid. A source without it gives a result without it, rather than one
    // whose dots are all marked unlit.
    const bool lit = !dots.IsLit.empty();
    for (int row = 0; row < out.Rows; ++row)
        for (int column = 0; column < out.Columns; ++column) {
            const std::size_t i = dots.Index(column, row);
            out.Colors.push_back(dots.Colors[i]);
            out.IsDot.push_back(dots.IsDot[i]);
            if (lit)
                out.IsLit.push_back(dots.IsLit[i]);
        }
    return out;
}

// Repeats each entry `zoom` times both ways, gaps included. At zoom 3, columns 0 to 2 read source
// column 0 and columns 3 to 5 read column 1.
TDotGrid Zoom(const TDotGrid& dots, int zoom) {
    if (zoom <= 1)
        return dots;
    TDotGrid out;
    out.Columns = dots.Columns * zoom;
    out.Rows = dots.Rows * zoom;
    const bool lit = !dots.IsLit.empty();
    for (int row = 0; row < out.Rows; ++row)
        for (int column = 0; column < out.Columns; ++column) {
            const std::size_t i = dots.Index(column / zoom, row / zoom);
            out.Colors.push_back(dots.Colors[i]);
            out.IsDot.push_back(dots.IsDot[i]);
            if (lit)
                out.IsLit.push_back(dots.IsLit[i]);
        }
    return out;
}

TDrawStyle TDrawStyle::For(const TTerminalProfile& profile) {
    TDrawStyle style;
    // Only the address is kept, so the profile must outlive the style and each drawing made with
    // it.
    style.Terminal = &profile;
    style.Colors = profile.Colors;
    // The character set is tested first: without UTF-8 the glyphs are ASCII whatever the colours.
    // Shades are for UTF-8 terminals without colour.
    if (!profile.Utf8)
        style.Glyphs = TGlyphs::Ascii;
    else if (profile.Colors == TColorMode::None)
        style.Glyphs = TGlyphs::Shades;
    // The other glyph sets tell dots apart by shape, so no colour mode is carried along with them.
    if (style.Glyphs != TGlyphs::Quadrants)
        style.Colors = TColorMode::None;
    return style;
}

// Adds one case to the general choice: when a small palette turns both dot colours into the same
// entry, quadrants would show nothing. In Palette8, for example, RGB 0,0,0 and 40,40,40 both
// become entry 0.
TDrawStyle TDrawStyle::For(const TTerminalProfile& profile, tk::TColor lit, tk::TColor unlit) {
    TDrawStyle style = For(profile);
    // TrueColor has to stay out of this test, because EntryFor returns 0 for any colour in that
    // mode and the two would look the same.
    const bool palette = style.Colors == TColorMode::Palette256 || style.Colors == TColorMode::Palette16 ||
                         style.Colors == TColorMode::Palette8;
    if (style.Glyphs == TGlyphs::Quadrants && palette && lit != unlit &&
        EntryFor(lit, style.Colors) == EntryFor(unlit, style.Colors)) {
        style.Glyphs = TGlyphs::Shades;
        style.Colors = TColorMode::None;
    }
    return style;
}

// Finds the largest whole zoom that fits both ways, and gives 1 even when the face doesn't fit at
// that size.
int FittingZoom(int dotColumns, int dotRows, const TDrawStyle& style, int columns, int lines) {
    auto cells = [](int dots, int perCell) {
        return (dots + perCell - 1) / perCell;
    };
    int zoom = 1;
    // Tries the next zoom before taking it. For 95 dots at two per cell in 200 columns, zoom 4
    // needs 190 and zoom 5 needs 238, so the result is 4 if the lines allow it.
    while (cells(dotColumns * (zoom + 1), style.DotsAcross()) <= columns &&
           cells(dotRows * (zoom + 1), TDrawStyle::DotsDown()) <= lines)
        ++zoom;
    return zoom;
}

namespace {

// One dot across and two down per cell, told apart by shape alone: the glyph of each cell, line by line.
std::vector<std::vector<const char*>> ShapeGlyphs(const TDotGrid& dots, TGlyphs glyphs) {
    enum Kind { Gap, Unlit, Lit };
    auto kind = [&](int column, int row) {
        // With an odd number of rows the last line has no lower dot; it counts as a gap.
        if (row >= dots.Rows)
            return Gap;
        const std::size_t i = dots.Index(column, row);
        if (!dots.IsDot[i])
            return Gap;
        // A grid without IsLit shows all its dots as unlit.
        return !dots.IsLit.empty() && dots.IsLit[i] ? Lit : Unlit;
    };
    const bool ascii = glyphs == TGlyphs::Ascii;
    std::vector<std::vector<const char*>> lines;
    // Rounds up, so 7 rows make 4 lines.
    for (int line = 0; 2 * line < dots.Rows; ++line) {
        std::vector<const char*> cells;
        for (int column = 0; column < dots.Columns; ++column) {
            const Kind upper = kind(column, 2 * line);
            const Kind lower = kind(column, 2 * line + 1);
            // A lit dot decides the glyph before an unlit one does: lit above unlit gives the
            // upper half block alone, and the unlit dot isn't drawn. The unlit mark appears only
            // where neither dot is lit.
            if (upper == Lit && lower == Lit)
                cells.push_back(ascii ? "#" : "\u2588");
            else if (upper == Lit)
                cells.push_back(ascii ? "'" : "\u2580");
            else if (lower == Lit)
                cells.push_back(ascii ? "," : "\u2584");
            else if (upper == Unlit || lower == Unlit)
                cells.push_back(ascii ? "." : "\u2591");
            else
                cells.push_back(" ");
        }
        lines.push_back(std::move(cells));
    }
    return lines;
}

TFaceText DrawShapes(const TDotGrid& dots, TGlyphs glyphs) {
    TFaceText face;
    // One column per dot here, not per two dots. The text can be longer in bytes than in columns,
    // as the block glyphs take several bytes in UTF-8.
    face.Columns = dots.Columns;
    for (const auto& cells : ShapeGlyphs(dots, glyphs)) {
        std::string text;
        for (const char* glyph : cells)
            text += glyph;
        face.Lines.push_back(std::move(text));
    }
    return face;
}

// Which quarters of a cell take its `front` colour rather than its `back` one.
int FrontMask(const std::array<Quarter, 4>& quarters, tk::TColor front, tk::TColor back) {
    // Bit i stands for quarter i in the order top left, top right, bottom left, bottom right,
    // which is the order kQuadrants is indexed by.
    int mask = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const tk::TColor c = quarters[i].Color;
        // A third or fourth colour in the cell joins whichever of the two is nearer, and the back
        // one on a tie.
        if (c == front || (c != back && Distance(c, front) < Distance(c, back)))
            mask |= 1 << i;
    }
    return mask;
}

// The quarters of a cell at (cell, line) of the dots, padded with `padding`; colours as `shown` gives them.
template <class Shown>
std::array<Quarter, 4> CellQuarters(const TDotGrid& dots, int cell, int line, tk::TColor padding,
                                    Shown&& shown) {
    // Past the right or bottom edge, as in the last cell of an odd-sized grid, the quarter is
    // padding. `padding` is returned as it is, so the caller must have reduced it to the mode
    // already.
    auto quarter = [&](int column, int row) -> Quarter {
        if (column >= dots.Columns || row >= dots.Rows)
            return {padding, false};
        const std::size_t i = dots.Index(column, row);
        return {shown(dots.Colors[i]), dots.IsDot[i]};
    };
    return {quarter(2 * cell, 2 * line), quarter(2 * cell + 1, 2 * line), quarter(2 * cell, 2 * line + 1),
            quarter(2 * cell + 1, 2 * line + 1)};
}

} // namespace

TFaceText DrawDots(const TDotGrid& dots, TColorMode mode, tk::TColor padding) {
    TDrawStyle style;
    style.Colors = mode;
    return DrawDots(dots, style, padding);
}

TFaceText DrawDots(const TDotGrid& dots, const TDrawStyle& style, tk::TColor padding) {
    // Built from FaceCells, so that the text and the cell form of this glyph set can't drift
    // apart. Its cells have no colours, so joining the glyphs is enough.
    if (style.Glyphs == TGlyphs::LitBlocks) {
        TFaceText face;
        face.Columns = (dots.Columns + 1) / 2;
        for (const TCellLine& line : FaceCells(dots, style, padding)) {
            std::string text;
            for (const TCell& cell : line)
                text += cell.Glyph.View();
            face.Lines.push_back(std::move(text));
        }
        return face;
    }
    if (style.Glyphs != TGlyphs::Quadrants)
        return DrawShapes(dots, style.Glyphs);
    const TColorMode mode = style.Colors;
    auto sequence = [&style](tk::TColor color, TLayer layer) {
        return style.Terminal != nullptr ? style.Terminal->ColorSequence(color, layer)
                                         : ColorSequence(color, layer, style.Colors);
    };
    // A face has a handful of colours; each is looked up in the palette once.
    std::vector<std::pair<tk::TColor, tk::TColor>> shown;
    // The pairs run from source colour to shown colour. A linear search is enough for so few, and
    // it spares the palette search for each dot.
    auto shownColor = [&](tk::TColor rgb) {
        for (const auto& [from, to] : shown)
            if (from == rgb)
                return to;
        const tk::TColor to = ShownColor(rgb, mode);
        shown.emplace_back(rgb, to);
        return to;
    };
    TFaceText face;
    face.Columns = (dots.Columns + 1) / 2;
    const int lines = (dots.Rows + 1) / 2;
    face.Lines.reserve(static_cast<std::size_t>(lines));
    const tk::TColor shownPadding = shownColor(padding);
    auto quarter = [&](int column, int row) -> Quarter {
        if (column >= dots.Columns || row >= dots.Rows)
            return {shownPadding, false};
        const std::size_t i = dots.Index(column, row);
        return {shownColor(dots.Colors[i]), dots.IsDot[i]};
    };

    for (int line = 0; line < lines; ++line) {
        std::string text;
        // What the terminal has been told on this line. Empty means nothing yet, and it differs
        // from every colour, so the first cell always sets what it needs.
        std::optional<tk::TColor> fg;
        std::optional<tk::TColor> bg;
        for (int cell = 0; cell < face.Columns; ++cell) {
            const std::array<Quarter, 4> quarters = {
                quarter(2 * cell, 2 * line), quarter(2 * cell + 1, 2 * line), quarter(2 * cell, 2 * line + 1),
                quarter(2 * cell + 1, 2 * line + 1)};
            auto [one, other] = CellColors(quarters);
            if (one == other) {
                // A blank shows only its background, so the foreground is left as it was for a
                // later cell to reuse.
                if (bg != one)
                    text += sequence(one, TLayer::Background);
                bg = one;
                text += ' ';
                continue;
            }
            // Keep what the terminal already has where one of the two colours allows it.
            tk::TColor back = other;
            // Swaps the roles if the background is already `one`, or if it matches neither colour
            // but the foreground is already `other`. After a cell with front L on back U, a cell
            // whose pair is (U, L) keeps U behind and sends no sequence.
            if (bg == one || (bg != other && fg == other))
                back = one;
            const tk::TColor front = back == one ? other : one;
            int mask = 0;
            for (std::size_t i = 0; i < quarters.size(); ++i) {
                const tk::TColor c = quarters[i].Color;
                // The same rule as FrontMask, applied after the roles are settled, since
                // exchanging front and back changes the mask.
                const bool isFront = c == front || (c != back && Distance(c, front) < Distance(c, back));
                if (isFront)
                    mask |= 1 << i;
            }
            if (bg != back)
                text += sequence(back, TLayer::Background);
            if (fg != front)
                text += sequence(front, TLayer::Foreground);
            bg = back;
            fg = front;
            text += kQuadrants[static_cast<std::size_t>(mask)];
        }
        // Ending on a reset suits fg and bg starting empty on the next line, and keeps the last
        // background from running on past the face.
        text += style.Terminal != nullptr ? style.Terminal->Capabilities.ResetAttributes : "\x1b[0m";
        face.Lines.push_back(std::move(text));
    }
    return face;
}

TFaceText DrawScreen(const lcd::TLCDScreen& screen, TColorMode mode) {
    // The padding is the colour SampleDots gives to gaps, so a half-filled cell at the edge blends
    // with the background.
    return DrawDots(SampleDots(screen), mode, tk::ColorToRGB(screen.Color()));
}

// Works out the size from the geometry alone, for two dots each way per cell. A 16 by 2 screen of
// 5 by 8 dots with gaps has 95 by 17 grid positions and takes 48 columns and 9 lines.
TFaceSize FaceSize(const lcd::TLCDScreen& screen) {
    const int columns = GridLength(screen.NoOfChars(), screen.DotColumns(), screen.CharSpacing() > 0);
    const int rows = GridLength(screen.NoOfLines(), screen.DotRows(), screen.LineSpacing() > 0);
    return {(columns + 1) / 2, (rows + 1) / 2};
}

std::string JoinLines(const TFaceText& face) {
    std::string out;
    // Every line gets its newline, the last one too; a face without lines gives an empty string.
    for (const std::string& line : face.Lines) {
        out += line;
        out += '\n';
    }
    return out;
}

} // namespace term

namespace term {

// The cell counterpart of DrawDots: it returns glyphs and colours and leaves the escape sequences
// to whoever writes the cells.
std::vector<TCellLine> FaceCells(const TDotGrid& dots, const TDrawStyle& style, tk::TColor padding) {
    std::vector<TCellLine> lines;
    if (style.Glyphs == TGlyphs::LitBlocks) {
        auto lit = [&](int column, int row) {
            // The bounds come first because Index must not be asked for a dot outside the grid;
            // such a dot is simply not lit.
            return column < dots.Columns && row < dots.Rows && !dots.IsLit.empty() &&
                   dots.IsLit[dots.Index(column, row)];
        };
        for (int line = 0; 2 * line < dots.Rows; ++line) {
            TCellLine cells;
            for (int cell = 0; 2 * cell < dots.Columns; ++cell) {
                // Top left and bottom right lit give 1 + 8 = 9, the diagonal block at index 9 of
                // kQuadrants.
                const int mask = (lit(2 * cell, 2 * line) ? 1 : 0) | (lit(2 * cell + 1, 2 * line) ? 2 : 0) |
                                 (lit(2 * cell, 2 * line + 1) ? 4 : 0) |
                                 (lit(2 * cell + 1, 2 * line + 1) ? 8 : 0);
                // The -1 marks a glyph that CellWriter must write as it stands: its shortcuts of
                // swapping colours or using a blank need a mask of 0 or more.
                cells.push_back(
                    TCell{kQuadrants[static_cast<std::size_t>(mask)], std::nullopt, std::nullopt, -1});
            }
            lines.push_back(std::move(cells));
        }
        return lines;
    }
    if (style.Glyphs != TGlyphs::Quadrants) {
        for (const auto& glyphs : ShapeGlyphs(dots, style.Glyphs)) {
            TCellLine cells;
            for (const char* glyph : glyphs)
                cells.push_back(TCell{glyph, std::nullopt, std::nullopt, -1});
            lines.push_back(std::move(cells));
        }
        return lines;
    }
    std::vector<std::pair<tk::TColor, tk::TColor>> shown;
    auto shownColor = [&](tk::TColor rgb) {
        for (const auto& [from, to] : shown)
            if (from == rgb)
                return to;
        const tk::TColor to = ShownColor(rgb, style.Colors);
        shown.emplace_back(rgb, to);
        return to;
    };
    const tk::TColor shownPadding = shownColor(padding);
    const int columns = (dots.Columns + 1) / 2;
    for (int line = 0; 2 * line < dots.Rows; ++line) {
        TCellLine cells;
        cells.reserve(static_cast<std::size_t>(columns));
        for (int cell = 0; cell < columns; ++cell) {
            const auto quarters = CellQuarters(dots, cell, line, shownPadding, shownColor);
            auto [front, back] = CellColors(quarters);
            // A cell of one colour needs the explicit 0, since FrontMask would match every quarter
            // and return 15.
            int mask = front == back ? 0 : FrontMask(quarters, front, back);
            // One form for each look: the top left quarter is the background's.
            if (mask & 1) {
                // Exchanging the colours and inverting the mask leaves the picture the same: 9
                // becomes 6. Without it, two cells that look alike could compare as different and
                // be painted again.
                std::swap(front, back);
                mask = 15 - mask;
            }
            TCell c;
            c.Glyph = kQuadrants[static_cast<std::size_t>(mask)];
            c.Bg = back;
            // With mask 0 no foreground shows, so none is recorded and equal blanks compare equal.
            if (mask != 0)
                c.Fg = front;
            // An even number from 0 to 14 by now, as the top left bit has been cleared.
            c.Quadrants = static_cast<std::int8_t>(mask);
            cells.push_back(std::move(c));
        }
        lines.push_back(std::move(cells));
    }
    return lines;
}

} // namespace term
