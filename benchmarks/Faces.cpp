// SPDX-License-Identifier: MIT
#include "Faces.h"

#include "tk/Color.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace bench {

using lcd::TLCDScreen;

// The bounds agree with the counts set below. A cell is 5 dots of 2 pixels with 4 gaps of 1, so 14
// wide, and 19 cells with 18 gaps take 284; border space and frame line add 4 on each side, which
// gives 292. In height, 7 dots and 6 gaps take 20, plus 8 gives 28.
void SetUpClockFace(TLCDScreen& s) {
    s.SetBounds(6, 8, 292, 28);
    s.SetAnimationDelay(250);
    s.SetAnimationEnabled(false);
    s.SetAnimationRepeating(false);
    s.SetBorderColor(tk::clBlack);
    s.SetBorderSpace(3);
    s.SetBorderStyle(lcd::TLCDBorder::bsLowered);
    s.SetCharSpacing(1);
    s.SetColor(tk::clBlack);
    s.SetDotMatrix(lcd::TDotMatrix::mat5x7);
    s.SetDotMatrixBorders({});
    s.SetHorzScrollMode(lcd::THorzScrollMode::smIndependant);
    s.SetIntensity(127);
    s.SetLineSpacing(1);
    s.SetNoOfLines(1);
    s.SetNoOfChars(19);
    s.SetPixelHeight(2);
    s.SetPixelOff(tk::clGreen);
    s.SetPixelOn(tk::clLime);
    s.SetPixelShape(lcd::TPixelShape::psSquare);
    s.SetPixelSize(lcd::TPixelSize::pixCustom);
    s.SetPixelSpacing(1);
    s.SetPixelWidth(2);
    s.SetSpecialEffects({});
}

namespace {

// Sets only what the two large panels share or vary. Spacing, border and the rest stay as the
// control was constructed with them.
void SetUpPanel(TLCDScreen& s, std::uint8_t lines, std::uint8_t chars, lcd::TDotMatrix matrix,
                lcd::TPixelSize size) {
    s.SetColor(tk::clBlack);
    s.SetPixelOff(tk::RGB(0, 48, 0));
    s.SetPixelOn(tk::clLime);
    s.SetDotMatrix(matrix);
    s.SetPixelSize(size);
    s.SetNoOfLines(lines);
    s.SetNoOfChars(chars);
    s.Paint(); // snaps the size to the new counts
}

} // namespace

void SetUpLarge9x12(TLCDScreen& s) {
    SetUpPanel(s, 4, 40, lcd::TDotMatrix::mat9x12, lcd::TPixelSize::pix4x4);
}

void SetUpLarge5x7(TLCDScreen& s) {
    SetUpPanel(s, 25, 80, lcd::TDotMatrix::mat5x7, lcd::TPixelSize::pix1x1);
}

// The word counter runs on from line to line, so lines start at different words. With 40
// characters the first line grows to 42, ending in "(5x7)", and is cut to end in "(5x"; the next
// starts with "lime".
std::vector<std::string> SampleText(int lines, int chars) {
    static constexpr std::array<const char*, 16> words = {
        "Binary", "clock", "13:05:09", "dots",   "LCD",       "panel", "(5x7)", "lime",
        "on",     "green", "#42",      "scroll", "Intensity", "=127;", "[ok]",  "y/n?"};
    std::vector<std::string> text;
    std::size_t w = 0;
    for (int i = 0; i < lines; ++i) {
        std::string line;
        while (static_cast<int>(line.size()) < chars) {
            if (!line.empty())
                line += ' ';
            line += words[w++ % words.size()];
        }
        // The loop ends at `chars` or beyond, so this cuts and never pads; the cut-off tail is not
        // carried to the next line.
        line.resize(static_cast<std::size_t>(chars));
        text.push_back(std::move(line));
    }
    return text;
}

// The sizes are compared too, because a 2 by 3 and a 3 by 2 bitmap can hold equal pixel lists.
bool SameSurface(const tk::TBitmap& a, const tk::TBitmap& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() && a.Pixels() == b.Pixels();
}

// `frame_` is sized from `width_` and `height_`, so those two must stay declared before it in the
// class.
FloorFace::FloorFace(const TLCDScreen& s)
    : width_(s.Width()), height_(s.Height()), cellWidth_(s.CellWidth()), cellHeight_(s.CellHeight()),
      framed_(s.BorderStyle() != lcd::TLCDBorder::bsNone), background_(tk::ColorToPixel(s.Color())),
      frame_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {
    const tk::TBitmap& painted = s.Surface();
    topLeft_ = painted.At(0, 0);
    // Sampled at the left end of the bottom row, because that corner belongs to the bottom line,
    // just as Compose fills it.
    bottomRight_ = painted.At(0, height_ - 1);
    // One pixel of frame line, then the border space: 3 + 1 = 4 on the clock face, where the
    // second cell starts at 4 + (14 + 1) = 19.
    const int first = s.BorderSpace() + 1;
    std::vector<std::size_t> pictureOf;
    for (int line = 0; line < s.NoOfLines(); ++line) {
        for (int k = 0; k < s.NoOfChars(); ++k) {
            const int x = first + k * (cellWidth_ + s.CharSpacing());
            const int y = first + line * (cellHeight_ + s.LineSpacing());
            std::vector<tk::Pixel> picture;
            for (int r = 0; r < cellHeight_; ++r) {
                const tk::Pixel* row = painted.Row(y + r) + x;
                picture.insert(picture.end(), row, row + cellWidth_);
            }
            // A linear search comparing whole pictures is slow, but it runs once here and not in
            // Compose.
            auto same = std::find(pictures_.begin(), pictures_.end(), picture);
            if (same == pictures_.end())
                same = pictures_.insert(pictures_.end(), std::move(picture));
            // An index stays valid when `pictures_` reallocates, which an iterator or pointer to
            // its elements would not.
            pictureOf.push_back(static_cast<std::size_t>(same - pictures_.begin()));
            cells_.push_back({x, y, nullptr});
        }
    }
    // Pointers only once the list of pictures stops growing.
    for (std::size_t i = 0; i < cells_.size(); ++i)
        cells_[i].Picture = pictures_[pictureOf[i]].data();
}

void FloorFace::Compose(tk::TBitmap& surface) {
    const auto w = static_cast<std::size_t>(width_);
    std::fill(frame_.begin(), frame_.end(), background_);
    if (framed_) {
        std::fill_n(frame_.begin(), w, topLeft_);
        std::fill_n(frame_.end() - static_cast<std::ptrdiff_t>(w), w, bottomRight_);
        // The first and last rows are already filled, so the side columns leave them out and the
        // corners keep the colour of their row.
        for (int y = 1; y < height_ - 1; ++y) {
            frame_[static_cast<std::size_t>(y) * w] = topLeft_;
            frame_[static_cast<std::size_t>(y) * w + w - 1] = bottomRight_;
        }
    }
    const auto rowBytes = static_cast<std::size_t>(cellWidth_) * sizeof(tk::Pixel);
    // A picture is stored without gaps, so the source moves on by one cell width per row while the
    // target moves on by a whole frame row.
    for (const Cell& cell : cells_) {
        tk::Pixel* to =
            frame_.data() + static_cast<std::size_t>(cell.Y) * w + static_cast<std::size_t>(cell.X);
        const tk::Pixel* from = cell.Picture;
        for (int r = 0; r < cellHeight_; ++r, to += w, from += cellWidth_)
            std::memcpy(to, from, rowBytes);
    }
    // The surface must have its size before the copy, which writes width times height pixels into
    // it.
    surface.SetSize(width_, height_);
    std::memcpy(surface.Pixels().data(), frame_.data(), frame_.size() * sizeof(tk::Pixel));
}

} // namespace bench
