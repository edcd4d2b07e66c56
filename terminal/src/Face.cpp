// SPDX-License-Identifier: MIT
#include "term/Face.h"

#include "lcd/LCDScreen.h"

#include <array>
#include <optional>

namespace term {

namespace {

// Where the grid's columns (or rows) lie on the surface: the centre pixel of each dot, or none for a gap.
std::vector<std::optional<int>> DotCentres(int cells, int dotsPerCell, int first, int cellPitch, int dotSize,
                                           int dotSpacing, bool gaps) {
    std::vector<std::optional<int>> centres;
    for (int cell = 0; cell < cells; ++cell) {
        if (gaps && cell > 0)
            centres.push_back(std::nullopt);
        for (int dot = 0; dot < dotsPerCell; ++dot)
            centres.push_back(first + cell * cellPitch + dot * (dotSize + dotSpacing) + dotSize / 2);
    }
    return centres;
}

int GridLength(int cells, int dotsPerCell, bool gaps) {
    return cells * dotsPerCell + (gaps ? cells - 1 : 0);
}

// The block character whose foreground covers the quarters of `mask`: 1 top left, 2 top right, 4 bottom
// left, 8 bottom right.
constexpr std::array<const char*, 16> kQuadrants = {
    " ",      "\u2598", "\u259D", "\u2580", "\u2596", "\u258C", "\u259E", "\u259B",
    "\u2597", "\u259A", "\u2590", "\u259C", "\u2584", "\u2599", "\u259F", "\u2588"};

int Distance(tk::TColor a, tk::TColor b) {
    const int r = tk::GetRValue(a) - tk::GetRValue(b);
    const int g = tk::GetGValue(a) - tk::GetGValue(b);
    const int bl = tk::GetBValue(a) - tk::GetBValue(b);
    return r * r + g * g + bl * bl;
}

struct Quarter {
    tk::TColor Color; // as shown in the mode
    bool IsDot;
};

// The two colours of a cell: those of its dots when they have at most two, else the most frequent ones.
std::pair<tk::TColor, tk::TColor> CellColors(const std::array<Quarter, 4>& quarters) {
    std::array<tk::TColor, 4> colors{};
    std::array<int, 4> counts{};
    int distinct = 0;
    auto count = [&](bool dots) {
        for (const Quarter& q : quarters) {
            if (q.IsDot != dots)
                continue;
            int i = 0;
            while (i < distinct && colors[static_cast<std::size_t>(i)] != q.Color)
                ++i;
            if (i == distinct)
                colors[static_cast<std::size_t>(distinct++)] = q.Color;
            // Dots outweigh gaps, so that a gap never pushes out a dot's colour.
            counts[static_cast<std::size_t>(i)] += dots ? 4 : 1;
        }
    };
    count(true);
    count(false);
    std::size_t first = 0;
    for (std::size_t i = 1; i < static_cast<std::size_t>(distinct); ++i)
        if (counts[i] > counts[first])
            first = i;
    std::optional<std::size_t> second;
    for (std::size_t i = 0; i < static_cast<std::size_t>(distinct); ++i)
        if (i != first && (!second || counts[i] > counts[*second]))
            second = i;
    return {colors[first], second ? colors[*second] : colors[first]};
}

} // namespace

TDotGrid SampleDots(const lcd::TLCDScreen& screen) {
    const int first = screen.BorderSpace() + 1;
    const auto xs =
        DotCentres(screen.NoOfChars(), screen.DotColumns(), first, screen.CellWidth() + screen.CharSpacing(),
                   screen.DotWidth(), screen.PixelSpacing(), screen.CharSpacing() > 0);
    const auto ys =
        DotCentres(screen.NoOfLines(), screen.DotRows(), first, screen.CellHeight() + screen.LineSpacing(),
                   screen.DotHeight(), screen.PixelSpacing(), screen.LineSpacing() > 0);
    const tk::TColor background = tk::ColorToRGB(screen.Color());
    const tk::TBitmap& surface = screen.Surface();

    TDotGrid grid;
    grid.Columns = static_cast<int>(xs.size());
    grid.Rows = static_cast<int>(ys.size());
    grid.Colors.reserve(xs.size() * ys.size());
    grid.IsDot.reserve(xs.size() * ys.size());
    for (const auto& y : ys)
        for (const auto& x : xs) {
            const bool isDot = x && y;
            const bool onSurface = isDot && screen.Visible() && *x < surface.Width() && *y < surface.Height();
            grid.Colors.push_back(onSurface ? tk::PixelToRGB(surface.At(*x, *y)) : background);
            grid.IsDot.push_back(isDot);
        }
    return grid;
}

TFaceText DrawDots(const TDotGrid& dots, TColorMode mode, tk::TColor padding) {
    TFaceText face;
    face.Columns = (dots.Columns + 1) / 2;
    const int lines = (dots.Rows + 1) / 2;
    face.Lines.reserve(static_cast<std::size_t>(lines));
    const tk::TColor shownPadding = ShownColor(padding, mode);
    auto quarter = [&](int column, int row) -> Quarter {
        if (column >= dots.Columns || row >= dots.Rows)
            return {shownPadding, false};
        const std::size_t i = dots.Index(column, row);
        return {ShownColor(dots.Colors[i], mode), dots.IsDot[i]};
    };

    for (int line = 0; line < lines; ++line) {
        std::string text;
        std::optional<tk::TColor> fg;
        std::optional<tk::TColor> bg;
        for (int cell = 0; cell < face.Columns; ++cell) {
            const std::array<Quarter, 4> quarters = {
                quarter(2 * cell, 2 * line), quarter(2 * cell + 1, 2 * line), quarter(2 * cell, 2 * line + 1),
                quarter(2 * cell + 1, 2 * line + 1)};
            auto [one, other] = CellColors(quarters);
            if (one == other) {
                if (bg != one)
                    text += ColorSequence(one, TLayer::Background, mode);
                bg = one;
                text += ' ';
                continue;
            }
            // Keep what the terminal already has where one of the two colours allows it.
            tk::TColor back = other;
            if (bg == one || (bg != other && fg == other))
                back = one;
            const tk::TColor front = back == one ? other : one;
            int mask = 0;
            for (std::size_t i = 0; i < quarters.size(); ++i) {
                const tk::TColor c = quarters[i].Color;
                const bool isFront = c == front || (c != back && Distance(c, front) < Distance(c, back));
                if (isFront)
                    mask |= 1 << i;
            }
            if (bg != back)
                text += ColorSequence(back, TLayer::Background, mode);
            if (fg != front)
                text += ColorSequence(front, TLayer::Foreground, mode);
            bg = back;
            fg = front;
            text += kQuadrants[static_cast<std::size_t>(mask)];
        }
        text += "\x1b[0m";
        face.Lines.push_back(std::move(text));
    }
    return face;
}

TFaceText DrawScreen(const lcd::TLCDScreen& screen, TColorMode mode) {
    return DrawDots(SampleDots(screen), mode, tk::ColorToRGB(screen.Color()));
}

TFaceSize FaceSize(const lcd::TLCDScreen& screen) {
    const int columns = GridLength(screen.NoOfChars(), screen.DotColumns(), screen.CharSpacing() > 0);
    const int rows = GridLength(screen.NoOfLines(), screen.DotRows(), screen.LineSpacing() > 0);
    return {(columns + 1) / 2, (rows + 1) / 2};
}

std::string JoinLines(const TFaceText& face) {
    std::string out;
    for (const std::string& line : face.Lines) {
        out += line;
        out += '\n';
    }
    return out;
}

} // namespace term
