#include "lcd/CharSets.h"
#include "lcd/LCDScreen.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace lcd {

namespace {

// The glyph cache stops growing past this many pixels in all; further glyphs are drawn dot by dot.
constexpr std::size_t kGlyphCellBudget = std::size_t{1} << 22;

constexpr bool IsControlChar(std::uint8_t c) {
    return c >= 10 && c <= 20;
}

// 1-based position of the first `code` in the line, 0 when it has none.
std::size_t FirstPosition(const std::string& line, char code) {
    const std::size_t at = line.find(code);
    return at == std::string::npos ? 0 : at + 1;
}

} // namespace

void TLCDScreen::Paint() {
    if (!Visible())
        return;
    UpdateGeometry();
    const int width = Width();
    const int height = Height();

    FFace.SetHeight(height);
    FFace.SetWidth(width);
    tk::TCanvas& canvas = FFace.Canvas();
    canvas.Brush.Color = FColor;
    canvas.FillRect({0, 0, width, height});

    if (FBorderStyle != TLCDBorder::bsNone) {
        tk::TColor first = FBorderColor;  // right and bottom edges
        tk::TColor second = FBorderColor; // top and left edges
        if (FBorderStyle == TLCDBorder::bsRaised) {
            first = tk::clBtnShadow;
            second = tk::clBtnHighlight;
        } else if (FBorderStyle == TLCDBorder::bsLowered) {
            first = tk::clBtnHighlight;
            second = tk::clBtnShadow;
        }
        // A polyline leaves out its last point: the bottom-left corner keeps the first colour, and the
        // top-right corner takes the second.
        canvas.Pen.Color = first;
        const tk::TPoint rightAndBottom[] = {{width - 1, 0}, {width - 1, height - 1}, {-1, height - 1}};
        canvas.Polyline(rightAndBottom);
        canvas.Pen.Color = second;
        const tk::TPoint topAndLeft[] = {{width - 1, 0}, {0, 0}, {0, height - 1}};
        canvas.Polyline(topAndLeft);
    }

    if (Enabled())
        DrawLines(FFace);

    Canvas().CopyRect(0, 0, FFace, {0, 0, FFace.Width(), FFace.Height()});
    SurfaceChanged();
}

void TLCDScreen::DrawLines(tk::TBitmap& target) {
    const int stepX = FCellWidth + FCharSpacing;
    const int stepY = FCellHeight + FLineSpacing;
    const bool inverseEnabled = FSpecialEffects.Contains(TSpecialEffect::spInverse);
    const bool blinkEnabled = FSpecialEffects.Contains(TSpecialEffect::spBlinking);
    const int lineCount = FDisplayLines->Count();
    const std::string noLine;
    // The prepared pictures hold for the cell size they were made at.
    if (FUnlitCell->Width() != FCellWidth || FUnlitCell->Height() != FCellHeight)
        ClearGlyphCells();

    int y = FBorderSpace + 1;
    for (int i = 0; i < FNoOfLines; ++i, y += stepY) {
        const std::string& line = i < lineCount ? (*FDisplayLines)[i] : noLine;
        FBlinkActive = false;
        FInverseActive = false;
        bool blinkOffMet = false;
        bool inverseOffMet = false;
        // An off-code ahead of the first on-code, or an on-code without an off-code, carries the attribute in
        // from the start of the line. Positions are plain integers: a line may be longer than 255.
        const bool inverseCarriesIn = inverseEnabled && FirstPosition(line, 11) < FirstPosition(line, 10);
        const bool blinkCarriesIn = blinkEnabled && FirstPosition(line, 13) < FirstPosition(line, 12);

        int x = FBorderSpace + 1;
        // Control codes take no cell: each one moves the end on, so exactly NoOfChars cells are drawn.
        std::size_t end = FNoOfChars;
        for (std::size_t p = 1; p <= end; ++p, x += stepX) {
            if (line.size() < p) {
                DrawChar(target, x, y, 32);
                continue;
            }
            const auto c = static_cast<std::uint8_t>(line[p - 1]);
            if (IsControlChar(c)) {
                switch (c) {
                case 10:
                    if (inverseEnabled)
                        FInverseActive = true;
                    break;
                case 11:
                    FInverseActive = false;
                    inverseOffMet = true;
                    break;
                case 12:
                    if (blinkEnabled)
                        FBlinkActive = true;
                    blinkOffMet = false;
                    break;
                case 13:
                    FBlinkActive = false;
                    blinkOffMet = true;
                    break;
                default:
                    break;
                }
                x -= stepX;
                ++end;
                continue;
            }
            if (inverseCarriesIn && !inverseOffMet)
                FInverseActive = true;
            if (blinkCarriesIn)
                FBlinkActive = true;
            const bool blankedOut = FBlinkActive && !blinkOffMet && FBlinkPhase && FInfoPanelColumn == 0;
            DrawChar(target, x, y, blankedOut ? std::uint8_t{32} : c);
        }
    }
}

void TLCDScreen::DrawChar(tk::TBitmap& target, int x, int y, std::uint8_t code) {
    const bool inverse = FInverseActive || code == 255;
    const std::size_t slot = std::size_t{code} * 2 + (inverse ? 1 : 0);
    const tk::TBitmap* picture = FCellPictures[slot];
    if (picture == nullptr)
        picture = PrepareCellPicture(code, inverse);
    if (picture == nullptr) {
        ComposeChar(target, x, y, code, inverse);
        return;
    }
    tk::TCanvas& canvas = target.Canvas();
    if (picture != FLitCell.get() && picture != FUnlitCell.get()) {
        const tk::TColor dot = inverse ? FUnlitColor : FLitColor;
        canvas.Pen.Color = dot;
        canvas.Brush.Color = dot;
    }
    canvas.CopyRect(x, y, *picture, {0, 0, FCellWidth, FCellHeight});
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
    const std::size_t slot = std::size_t{code} * 2 + (inverse ? 1 : 0);
    // The empty cell, the full cell and a code without a glyph in the current set show the base cell alone.
    if (code == 32 || code == 255 || !HasGlyph(CharSetFor(FDotMatrix), code))
        return FCellPictures[slot] = inverse ? FLitCell.get() : FUnlitCell.get();
    // A cached glyph is a whole cell of the prepared size; anything else is drawn directly.
    if (FUnlitCell->Width() != FCellWidth || FUnlitCell->Height() != FCellHeight || FCellWidth <= 0 ||
        FCellHeight <= 0)
        return nullptr;
    const std::size_t pixels = static_cast<std::size_t>(FCellWidth) * static_cast<std::size_t>(FCellHeight);
    if (FGlyphCellPixels + pixels > kGlyphCellBudget)
        return nullptr;
    auto cell = std::make_unique<tk::TBitmap>(FCellWidth, FCellHeight);
    ComposeChar(*cell, 0, 0, code, inverse);
    FGlyphCellPixels += pixels;
    FGlyphCells[slot] = std::move(cell);
    return FCellPictures[slot] = FGlyphCells[slot].get();
}

void TLCDScreen::ClearGlyphCells() {
    FCellPictures.fill(nullptr);
    for (auto& entry : FGlyphCells)
        entry.reset();
    FGlyphCellPixels = 0;
}

} // namespace lcd
