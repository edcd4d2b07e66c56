// SPDX-License-Identifier: MIT
#include "term/Screen.h"

#include "Quadrants.h"

#include <algorithm>
#include <cwchar>

namespace term {

namespace {

// The terminal's attributes as this program last set them, and the cheapest way to a cell's.
class CellWriter {
public:
    CellWriter(const TTerminalProfile& profile, std::optional<tk::TColor>& fg, std::optional<tk::TColor>& bg,
               TSequenceCache& sequences)
        : profile_(profile), fg_(fg), bg_(bg), sequences_(sequences) {}

    void Put(const TCell& cell, std::string& out) {
        if (cell.Glyph.empty())
            return; // written with the wide character before it
        if (cell.Quadrants == 0 && cell.Bg) {
            // A cell of one colour: a blank on that background, or a full block in that foreground.
            if (bg_ != cell.Bg && fg_ == cell.Bg) {
                out += detail::kQuadrants[15];
                return;
            }
            SetBackground(*cell.Bg, out);
            out += ' ';
            return;
        }
        if (cell.Quadrants > 0 && cell.Fg && cell.Bg) {
            const int keep = (fg_ != cell.Fg) + (bg_ != cell.Bg);
            const int swap = (fg_ != cell.Bg) + (bg_ != cell.Fg);
            if (swap < keep) {
                SetForeground(*cell.Bg, out);
                SetBackground(*cell.Fg, out);
                out += detail::kQuadrants[static_cast<std::size_t>(15 - cell.Quadrants)];
                return;
            }
        }
        if ((!cell.Fg && fg_) || (!cell.Bg && bg_))
            Reset(out);
        if (cell.Fg)
            SetForeground(*cell.Fg, out);
        if (cell.Bg)
            SetBackground(*cell.Bg, out);
        out += cell.Glyph.View();
    }

    void Reset(std::string& out) {
        out += profile_.Capabilities.ResetAttributes.empty() ? std::string("\x1b[0m")
                                                             : profile_.Capabilities.ResetAttributes;
        fg_.reset();
        bg_.reset();
    }

private:
    // A face has a handful of colours: each sequence is made once.
    const std::string& Sequence(tk::TColor color, TLayer layer) {
        for (const auto& [key, text] : sequences_)
            if (key.first == color && key.second == layer)
                return text;
        sequences_.emplace_back(std::pair{color, layer}, profile_.ColorSequence(color, layer));
        return sequences_.back().second;
    }
    void SetForeground(tk::TColor color, std::string& out) {
        if (fg_ != color)
            out += Sequence(color, TLayer::Foreground);
        fg_ = color;
    }
    void SetBackground(tk::TColor color, std::string& out) {
        if (bg_ != color)
            out += Sequence(color, TLayer::Background);
        bg_ = color;
    }

    const TTerminalProfile& profile_;
    std::optional<tk::TColor>& fg_;
    std::optional<tk::TColor>& bg_;
    TSequenceCache& sequences_;
};

} // namespace

TCellLine TextCells(std::string_view text) {
    TCellLine cells;
    std::mbstate_t state{};
    while (!text.empty()) {
        wchar_t wide = 0;
        const std::size_t n = std::mbrtowc(&wide, text.data(), text.size(), &state);
        if (n == 0 || n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2)) {
            // Not a character of this locale: one column for the byte.
            cells.push_back(TCell{std::string(1, text.front()), std::nullopt, std::nullopt, -1});
            text.remove_prefix(1);
            state = {};
            continue;
        }
        const int width = ::wcwidth(wide);
        if (width <= 0 && !cells.empty()) {
            cells.back().Glyph.Append(text.substr(0, n)); // a combining mark joins the character before it
        } else {
            cells.push_back(TCell{std::string(text.substr(0, n)), std::nullopt, std::nullopt, -1});
            if (width == 2)
                cells.push_back(TCell{TGlyph(std::string_view()), std::nullopt, std::nullopt, -1});
        }
        text.remove_prefix(n);
    }
    return cells;
}

int DisplayWidth(std::string_view text) {
    return static_cast<int>(TextCells(text).size());
}

std::string RenderLine(const TCellLine& cells, const TTerminalProfile& profile) {
    std::optional<tk::TColor> fg;
    std::optional<tk::TColor> bg;
    TSequenceCache sequences;
    CellWriter writer(profile, fg, bg, sequences);
    std::string out;
    for (const TCell& cell : cells)
        writer.Put(cell, out);
    if (fg || bg)
        writer.Reset(out);
    return out;
}

TCellScreen::TCellScreen(int columns, int lines)
    : columns_(std::max(columns, 0)), lines_(static_cast<std::size_t>(std::max(lines, 0))) {}

const TCell& TCellScreen::At(int column, int line) const {
    static const TCell kBlank;
    const TCellLine& cells = lines_[static_cast<std::size_t>(line)];
    return cells.empty() ? kBlank : cells[static_cast<std::size_t>(column)];
}

void TCellScreen::Put(int line, int column, const TCellLine& cells) {
    if (line < 0 || line >= Lines())
        return;
    TCellLine& row = lines_[static_cast<std::size_t>(line)];
    if (row.empty())
        row.resize(static_cast<std::size_t>(columns_));
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const int x = column + static_cast<int>(i);
        if (x < 0)
            continue;
        if (x >= columns_)
            break;
        TCell& place = row[static_cast<std::size_t>(x)];
        place = cells[i];
        // Half of a wide character at the edge: a blank instead.
        const bool wideLead = i + 1 < cells.size() && cells[i + 1].Glyph.empty();
        if ((wideLead && x + 1 >= columns_) || (place.Glyph.empty() && x == std::max(column, 0)))
            place = TCell{" ", cells[i].Fg, cells[i].Bg, -1};
    }
}

std::string TScreenPainter::Paint(TCellScreen next) {
    std::string out;
    CellWriter writer(profile_, fg_, bg_, sequences_);
    const bool whole = !shown_ || shown_->Columns() != next.Columns() || shown_->Lines() != next.Lines();
    if (whole) {
        writer.Reset(out);
        out += profile_.Capabilities.ClearScreen;
        shown_ = TCellScreen(next.Columns(), next.Lines());
    }
    const TCellScreen& before = *shown_;
    // The runs of changed cells. Up to this many unchanged cells between two changed ones are written again
    // rather than moved over.
    constexpr int kBridge = 2;
    struct Run {
        int Line, Start, End;
        bool Plain; // it starts in the terminal's default colours
    };
    std::vector<Run> runs;
    for (int line = 0; line < next.Lines(); ++line) {
        int column = 0;
        while (column < next.Columns()) {
            if (before.At(column, line) == next.At(column, line)) {
                ++column;
                continue;
            }
            int start = column;
            if (next.At(start, line).Glyph.empty() && start > 0)
                --start; // the second half of a wide character: from its first
            int end = column + 1;
            for (int gap = 0; end < next.Columns() && gap <= kBridge; ++end) {
                if (before.At(end, line) == next.At(end, line)) {
                    ++gap;
                } else {
                    gap = 0;
                    column = end;
                }
            }
            end = column + 1;
            const TCell& first = next.At(start, line);
            runs.push_back({line, start, end, !first.Fg && !first.Bg});
            // A wide character at the run's end fills the column after it too.
            column = end + (end < next.Columns() && next.At(end, line).Glyph.empty() ? 1 : 0);
        }
    }
    // First the runs that suit the attributes the terminal has now, so that they change once, not twice.
    const bool plainNow = !fg_ && !bg_;
    std::stable_partition(runs.begin(), runs.end(), [plainNow](const Run& r) { return r.Plain == plainNow; });
    // Where the cursor is after a run, when known: not after the last column, where terminals differ.
    int cursorLine = -1; // -1: not known
    int cursorColumn = 0;
    const TCapabilities& caps = profile_.Capabilities;
    const bool down = lineFeedKeepsColumn_ && caps.CursorDown1 == "\n" && !caps.CursorLeft1.empty();
    for (const Run& run : runs) {
        std::string move = caps.MoveTo(run.Line, run.Start);
        if (down && cursorLine >= 0 && cursorLine + 1 == run.Line && cursorColumn >= run.Start) {
            std::string relative = caps.CursorDown1;
            for (int x = run.Start; x < cursorColumn; ++x)
                relative += caps.CursorLeft1;
            if (relative.size() < move.size())
                move = relative;
        }
        out += move;
        for (int x = run.Start; x < run.End; ++x)
            writer.Put(next.At(x, run.Line), out);
        const bool wideLast = run.End < next.Columns() && next.At(run.End, run.Line).Glyph.empty();
        cursorColumn = run.End + (wideLast ? 1 : 0);
        cursorLine = cursorColumn < next.Columns() ? run.Line : -1;
    }
    shown_ = std::move(next);
    return out;
}

} // namespace term
