// SPDX-License-Identifier: MIT
#include "Layout.h"

#include <algorithm>

namespace lcd {

namespace {

// How many cells of `cell` pixels with `spacing` between them fit into `size`. The frame pixels are not taken
// off, so a size up to two pixels short still holds the count (the control then grows to fit). A degenerate
// cell keeps `current`.
std::uint8_t CountThatFits(int size, int borderSpace, int spacing, int cell, std::uint8_t current) {
    const int step = spacing + cell;
    if (step <= 0)
        return current;
    const int fits = (size - 2 * borderSpace + spacing) / step;
    return static_cast<std::uint8_t>(std::clamp(fits, 1, 255));
}

int SizeFor(int count, int borderSpace, int spacing, int cell) {
    return spacing * (count - 1) + 2 * borderSpace + count * cell + 2;
}

} // namespace

TLayout ComputeLayout(const TLayoutInput& in) {
    TLayout out;
    if (in.PixelSize == TPixelSize::pixCustom) {
        out.DotWidth = in.PixelWidth;
        out.DotHeight = in.PixelHeight;
    } else {
        out.DotWidth = out.DotHeight = static_cast<std::uint8_t>(in.PixelSize);
    }

    switch (in.DotMatrix) {
    case TDotMatrix::mat5x7:
        out.DotColumns = 5;
        out.DotRows = 7;
        break;
    case TDotMatrix::mat7x9:
        out.DotColumns = 7;
        out.DotRows = 9;
        break;
    case TDotMatrix::mat9x12:
        out.DotColumns = 9;
        out.DotRows = 12;
        break;
    }
    for (const TDotMatrixBorder side : {TDotMatrixBorder::mbLeft, TDotMatrixBorder::mbRight})
        if (in.DotMatrixBorders.Contains(side))
            ++out.DotColumns;
    for (const TDotMatrixBorder side : {TDotMatrixBorder::mbTop, TDotMatrixBorder::mbBottom})
        if (in.DotMatrixBorders.Contains(side))
            ++out.DotRows;

    const int spacing = in.PixelSpacing;
    out.CellWidth = out.DotColumns * out.DotWidth + (out.DotColumns - 1) * spacing;
    out.CellHeight = out.DotRows * out.DotHeight + (out.DotRows - 1) * spacing;

    out.NoOfChars = in.NoOfChars;
    out.NoOfLines = in.NoOfLines;
    // Both counts are taken afresh when either side changed.
    if (in.Resized) {
        out.NoOfChars = CountThatFits(in.Width, in.BorderSpace, in.CharSpacing, out.CellWidth, in.NoOfChars);
        out.NoOfLines =
            CountThatFits(in.Height, in.BorderSpace, in.LineSpacing, out.CellHeight, in.NoOfLines);
    }
    out.Width = SizeFor(out.NoOfChars, in.BorderSpace, in.CharSpacing, out.CellWidth);
    out.Height = SizeFor(out.NoOfLines, in.BorderSpace, in.LineSpacing, out.CellHeight);
    return out;
}

} // namespace lcd
