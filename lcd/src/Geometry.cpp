// SPDX-License-Identifier: MIT
#include "Layout.h"
#include "lcd/LCDScreen.h"

namespace lcd {

// Turns the display's settings and its current size into one layout, stores the result in the
// fields and gives the control the size that belongs to it. The comparison with the last recorded
// size decides whether the counts set the size or the size sets the counts.
void TLCDScreen::UpdateGeometry() {
    const TLayout layout = ComputeLayout({.PixelSize = FPixelSize,
                                          .PixelWidth = FPixelWidth,
                                          .PixelHeight = FPixelHeight,
                                          .DotMatrix = FDotMatrix,
                                          .DotMatrixBorders = FDotMatrixBorders,
                                          .PixelSpacing = FPixelSpacing,
                                          .CharSpacing = FCharSpacing,
                                          .LineSpacing = FLineSpacing,
                                          .BorderSpace = FBorderSpace,
                                          .NoOfChars = FNoOfChars,
                                          .NoOfLines = FNoOfLines,
                                          .Width = Width(),
                                          .Height = Height(),
                                          // A resize from outside: the counts follow the new size.
                                          .Resized = Width() != FLastWidth || Height() != FLastHeight});
    FDotWidth = layout.DotWidth;
    FDotHeight = layout.DotHeight;
    // With pixCustom these two fields are input and stay as set. For the other sizes they mirror
    // the dot size, so a later switch to pixCustom starts from it.
    if (FPixelSize != TPixelSize::pixCustom) {
        FPixelWidth = layout.DotWidth;
        FPixelHeight = layout.DotHeight;
    }
    FDotColumns = layout.DotColumns;
    FDotRows = layout.DotRows;
    FCellWidth = layout.CellWidth;
    FCellHeight = layout.CellHeight;
    FNoOfChars = layout.NoOfChars;
    FNoOfLines = layout.NoOfLines;

    SetWidth(layout.Width);
    SetHeight(layout.Height);

    // Recorded after the control has taken its new size; otherwise the next call would mistake
    // this resize for one from outside.
    FLastWidth = Width();
    FLastHeight = Height();
}

} // namespace lcd
