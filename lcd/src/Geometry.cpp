#include "lcd/LCDScreen.h"

#include <algorithm>

namespace lcd {

namespace {

// How many cells of `cell` pixels with `spacing` between them fit into `size`, as an 8-bit count of at least
// one. The frame pixels are not taken off, so a size up to two pixels short still holds the count (the
// control then grows to fit). A count too large for 8 bits is held at 255; a degenerate cell keeps `current`.
std::uint8_t CountThatFits(int size, int borderSpace, int spacing, int cell, std::uint8_t current) {
    const int step = spacing + cell;
    if (step <= 0)
        return current;
    const int fits = (size - 2 * borderSpace + spacing) / step;
    return static_cast<std::uint8_t>(std::clamp(fits, 1, 255));
}

// The size that `count` cells need, margins and frame included.
int SizeFor(int count, int borderSpace, int spacing, int cell) {
    return spacing * (count - 1) + 2 * borderSpace + count * cell + 2;
}

} // namespace

void TLCDScreen::UpdateGeometry() {
    if (FPixelSize == TPixelSize::pixCustom) {
        FDotWidth = FPixelWidth;
        FDotHeight = FPixelHeight;
    } else {
        const auto n = static_cast<std::uint8_t>(FPixelSize);
        FDotWidth = n;
        FDotHeight = n;
        FPixelWidth = n;
        FPixelHeight = n;
    }

    const int spacing = FPixelSpacing;
    FCellWidth = FDotColumns * FDotWidth + (FDotColumns - 1) * spacing;
    FCellHeight = FDotRows * FDotHeight + (FDotRows - 1) * spacing;

    // A resize from outside: take the counts that the new size holds. Both are recomputed when either
    // dimension changed.
    if (Width() != FLastWidth || Height() != FLastHeight) {
        FNoOfChars = CountThatFits(Width(), FBorderSpace, FCharSpacing, FCellWidth, FNoOfChars);
        FNoOfLines = CountThatFits(Height(), FBorderSpace, FLineSpacing, FCellHeight, FNoOfLines);
    }

    SetWidth(SizeFor(FNoOfChars, FBorderSpace, FCharSpacing, FCellWidth));
    SetHeight(SizeFor(FNoOfLines, FBorderSpace, FLineSpacing, FCellHeight));

    FLastWidth = Width();
    FLastHeight = Height();
}

} // namespace lcd
