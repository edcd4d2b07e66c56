// SPDX-License-Identifier: MIT
#pragma once

#include "lcd/LCDTypes.h"
#include "tk/Export.h"

#include <cstddef>
#include <cstdint>

namespace lcd {

/// A built-in dot-matrix character set. Data holds one byte per dot (1 lit, 0 unlit) for every glyph
/// from FirstCode to LastCode in code order; within a glyph the rows run top-down and the dots of a row
/// left to right, so a glyph takes Width * Height bytes.
struct KELVOR_LCD_EXPORT CharSet {
    int Width;                ///< Dots across a glyph.
    int Height;               ///< Dots down a glyph.
    int FirstCode;            ///< The first code with a glyph.
    int LastCode;             ///< The last code with a glyph.
    const std::uint8_t* Data; ///< The dots, as above.
    std::size_t Size;         ///< Bytes of Data.
};

extern KELVOR_LCD_EXPORT const CharSet CharSet5x7;  ///< Codes 33 to 254.
extern KELVOR_LCD_EXPORT const CharSet CharSet7x9;  ///< Codes 33 to 126.
extern KELVOR_LCD_EXPORT const CharSet CharSet9x12; ///< Codes 33 to 126.

/// The set that a DotMatrix setting selects.
KELVOR_LCD_EXPORT const CharSet& CharSetFor(TDotMatrix m);

/// True when code has a glyph in the set (FirstCode..LastCode).
KELVOR_LCD_EXPORT bool HasGlyph(const CharSet& set, std::uint8_t code);

/// The dot at row g (from the top) and column k (from the left) of code's glyph. False for codes without
/// a glyph and for rows or columns outside the glyph; never reads outside the table.
KELVOR_LCD_EXPORT bool GlyphDot(const CharSet& set, std::uint8_t code, int g, int k);

} // namespace lcd
