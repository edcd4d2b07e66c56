// SPDX-License-Identifier: MIT
#pragma once

#include "lcd/LCDTypes.h"

#include <cstdint>

namespace lcd {

// What the sizes of a panel follow: its dot, spacing and count settings, and the size it has now.
struct TLayoutInput {
    TPixelSize PixelSize = TPixelSize::pixCustom;
    std::uint8_t PixelWidth = 0;
    std::uint8_t PixelHeight = 0;
    TDotMatrix DotMatrix = TDotMatrix::mat5x7;
    TDotMatrixBorders DotMatrixBorders;
    std::uint8_t PixelSpacing = 0;
    std::uint8_t CharSpacing = 0;
    std::uint8_t LineSpacing = 0;
    std::uint8_t BorderSpace = 0;
    std::uint8_t NoOfChars = 1;
    std::uint8_t NoOfLines = 1;
    // The size as it stands, and whether it was set from outside since the last layout: only then are the
    // counts taken from it.
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    bool Resized = false;
};

// The sizes that follow from a TLayoutInput.
struct TLayout {
    std::uint8_t DotWidth = 0;
    std::uint8_t DotHeight = 0;
    std::uint8_t DotColumns = 0;
    std::uint8_t DotRows = 0;
    std::int32_t CellWidth = 0;
    std::int32_t CellHeight = 0;
    std::uint8_t NoOfChars = 0;
    std::uint8_t NoOfLines = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;

    friend bool operator==(const TLayout&, const TLayout&) = default;
};

// The one geometry rule of the panel: dot size from the pixel settings, dots per cell from the matrix and its
// border dots, cell size, the counts that an outside size holds (each at least 1 and at most 255; a size up
// to two pixels short still holds the count), and the size that the counts need, margins and frame included.
TLayout ComputeLayout(const TLayoutInput& in);

} // namespace lcd
