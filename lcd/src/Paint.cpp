// SPDX-License-Identifier: MIT
#include "CellPictureCache.h"
#include "ControlCodes.h"
#include "LineAttributes.h"
#include "lcd/CharSets.h"
#include "lcd/LCDScreen.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lcd {

void TLCDScreen::Paint() {
    if (!Visible())
        return;
    UpdateGeometry();
    const int width = Width();
    const int height = Height();

    tk::TColor first = FBorderColor;  // right and bottom edges
    tk::TColor second = FBorderColor; // top and left edges
    if (FBorderStyle == TLCDBorder::bsRaised) {
        first = tk::clBtnShadow;
        second = tk::clBtnHighlight;
    } else if (FBorderStyle == TLCDBorder::bsLowered) {
        first = tk::clBtnHighlight;
        second = tk::clBtnShadow;
    }
    const bool framed = FBorderStyle != TLCDBorder::bsNone;
    const TFaceLayout layout{.Width = width,
                             .Height = height,
                             .Background = tk::ColorToPixel(FColor),
                             .Framed = framed,
                             .BottomRight = framed ? tk::ColorToPixel(first) : 0,
                             .TopLeft = framed ? tk::ColorToPixel(second) : 0,
                             .Enabled = Enabled(),
                             .Origin = FBorderSpace + 1,
                             .CellWidth = FCellWidth,
                             .CellHeight = FCellHeight,
                             .StepX = FCellWidth + FCharSpacing,
                             .StepY = FCellHeight + FLineSpacing,
                             .Lines = FNoOfLines,
                             .Chars = FNoOfChars};
    // Two faces are kept between paints: where only some cells differ from one of them (a clock's seconds,
    // a blink), only they are copied again, and the picture is the same as a whole repaint's.
    FCellPictures->Cells().clear();
    if (Enabled())
        ResolveCells();
    const bool whole = FCellPictures->BeginFace(layout, FFace);

    // Both sides at once: a kept face resized one side at a time could pass through a size larger than
    // either picture.
    FFace.SetSize(width, height);
    tk::TCanvas& canvas = FFace.Canvas();
    if (whole) {
        canvas.Brush.Color = FColor;
        canvas.FillRect({0, 0, width, height});
        if (framed) {
            // A polyline leaves out its last point: the bottom-left corner keeps the first colour, and the
            // top-right corner takes the second.
            canvas.Pen.Color = first;
            const tk::TPoint rightAndBottom[] = {{width - 1, 0}, {width - 1, height - 1}, {-1, height - 1}};
            canvas.Polyline(rightAndBottom);
            canvas.Pen.Color = second;
            const tk::TPoint topAndLeft[] = {{width - 1, 0}, {0, 0}, {0, height - 1}};
            canvas.Polyline(topAndLeft);
        }
    }

    if (Enabled())
        DrawLines(FFace);
    FCellPictures->FinishFace(layout);

    Canvas().CopyRect(0, 0, FFace, {0, 0, FFace.Width(), FFace.Height()});
    SurfaceChanged();
}

void TLCDScreen::ResolveCells() {
    const int stepX = FCellWidth + FCharSpacing;
    const int stepY = FCellHeight + FLineSpacing;
    const int lineCount = FDisplayLines->Count();
    const std::string noLine;
    // The prepared pictures hold for the cell size they were made at.
    if (FUnlitCell->Width() != FCellWidth || FUnlitCell->Height() != FCellHeight)
        FCellPictures->Clear();
    // Blinking text is blank in one phase of the blink, except while a sweep runs.
    const bool blinkBlanks = FBlinkPhase && FInfoPanelColumn == 0;
    std::vector<TCellPictureCache::TCell>& cells = FCellPictures->Cells();

    int y = FBorderSpace + 1;
    for (int i = 0; i < FNoOfLines; ++i, y += stepY) {
        const std::string& line = i < lineCount ? (*FDisplayLines)[i] : noLine;
        TLineAttributes attributes(line, FSpecialEffects);
        int x = FBorderSpace + 1;
        // Control codes take no cell: each one moves the end on, so exactly NoOfChars cells are drawn.
        std::size_t end = FNoOfChars;
        for (std::size_t p = 1; p <= end; ++p, x += stepX) {
            std::uint8_t code = code::Blank;
            bool inverse = attributes.Inverse();
            if (line.size() >= p) {
                const auto c = static_cast<std::uint8_t>(line[p - 1]);
                if (attributes.TakeControl(c)) {
                    x -= stepX;
                    ++end;
                    continue;
                }
                const TLineAttributes::TCell cell = attributes.Visible();
                code = cell.Blinking && blinkBlanks ? code::Blank : c;
                inverse = cell.Inverse;
            }
            inverse = inverse || code == code::FullCell;
            const tk::TBitmap* picture = FCellPictures->Find(code, inverse);
            if (picture == nullptr)
                picture = PrepareCellPicture(code, inverse);
            cells.push_back({.X = x, .Y = y, .Code = code, .Inverse = inverse, .Picture = picture});
        }
    }
}

void TLCDScreen::DrawLines(tk::TBitmap& target) {
    // On the kept face each cell is compared with what it shows; any other target is drawn whole.
    std::vector<const tk::TBitmap*>* shown = &target == &FFace ? &FCellPictures->FaceCells() : nullptr;
    std::size_t index = 0;
    for (const TCellPictureCache::TCell& cell : FCellPictures->Cells()) {
        const tk::TBitmap** slot = shown != nullptr && index < shown->size() ? &(*shown)[index] : nullptr;
        const tk::TBitmap* drawn = DrawChar(target, cell.X, cell.Y, cell.Code, cell.Inverse, cell.Picture,
                                            slot != nullptr ? *slot : nullptr);
        if (slot != nullptr)
            *slot = drawn;
        ++index;
    }
}

const tk::TBitmap* TLCDScreen::DrawChar(tk::TBitmap& target, int x, int y, std::uint8_t code, bool inverse,
                                        const tk::TBitmap* picture, const tk::TBitmap* shown) {
    if (picture == nullptr) {
        ComposeChar(target, x, y, code, inverse);
        return nullptr;
    }
    // The cell already shows this picture.
    if (picture == shown)
        return picture;
    tk::TCanvas& canvas = target.Canvas();
    if (picture != FLitCell.get() && picture != FUnlitCell.get()) {
        const tk::TColor dot = inverse ? FUnlitColor : FLitColor;
        canvas.Pen.Color = dot;
        canvas.Brush.Color = dot;
    }
    canvas.CopyRect(x, y, *picture, {0, 0, FCellWidth, FCellHeight});
    return picture;
}

void TLCDScreen::ComposeChar(tk::TBitmap& target, int x, int y, std::uint8_t code, bool inverse) const {
    tk::TCanvas& canvas = target.Canvas();
    canvas.CopyRect(x, y, inverse ? *FLitCell : *FUnlitCell, {0, 0, FCellWidth, FCellHeight});
    const tk::TColor dot = inverse ? FUnlitColor : FLitColor;
    canvas.Pen.Color = dot;
    canvas.Brush.Color = dot;

    // The glyph stands inside the border rows and columns, which keep the base cell's dots.
    const int left = FDotMatrixBorders.Contains(TDotMatrixBorder::mbLeft) ? 1 : 0;
    const int top = FDotMatrixBorders.Contains(TDotMatrixBorder::mbTop) ? 1 : 0;
    const int stepX = FDotWidth + FPixelSpacing;
    const int stepY = FDotHeight + FPixelSpacing;
    // Glyph dots are round under psShaped as well as psRound.
    const bool round = FPixelShape != TPixelShape::psSquare;
    const CharSet& set = CharSetFor(FDotMatrix);
    for (int g = 0; g < set.Height; ++g)
        for (int k = 0; k < set.Width; ++k)
            if (GlyphDot(set, code, g, k))
                DrawDot(canvas, x + (left + k) * stepX, y + (top + g) * stepY, round);
}

const tk::TBitmap* TLCDScreen::PrepareCellPicture(std::uint8_t code, bool inverse) {
    // The empty cell, the full cell and a code without a glyph in the current set show the base cell alone.
    if (code == code::Blank || code == code::FullCell || !HasGlyph(CharSetFor(FDotMatrix), code))
        return FCellPictures->Refer(code, inverse, inverse ? *FLitCell : *FUnlitCell);
    // A cached glyph is a whole cell of the prepared size; anything else is drawn directly.
    if (FUnlitCell->Width() != FCellWidth || FUnlitCell->Height() != FCellHeight || FCellWidth <= 0 ||
        FCellHeight <= 0)
        return nullptr;
    const std::size_t pixels = static_cast<std::size_t>(FCellWidth) * static_cast<std::size_t>(FCellHeight);
    if (!FCellPictures->HasRoomFor(pixels))
        return nullptr;
    auto cell = std::make_unique<tk::TBitmap>(FCellWidth, FCellHeight);
    ComposeChar(*cell, 0, 0, code, inverse);
    return FCellPictures->Keep(code, inverse, std::move(cell));
}

} // namespace lcd
