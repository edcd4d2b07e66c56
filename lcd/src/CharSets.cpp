// SPDX-License-Identifier: MIT
#include "lcd/CharSets.h"

namespace lcd {

// Picks the glyph table for a dot matrix and tells, dot by dot, whether a character code is lit in
// it; a code or position outside the table reads as unlit.
const CharSet& CharSetFor(TDotMatrix m) {
    switch (m) {
    case TDotMatrix::mat7x9:
        return CharSet7x9;
    case TDotMatrix::mat9x12:
        return CharSet9x12;
    case TDotMatrix::mat5x7:
        break;
    }
    return CharSet5x7;
}

bool HasGlyph(const CharSet& set, std::uint8_t code) {
    return code >= set.FirstCode && code <= set.LastCode;
}

bool GlyphDot(const CharSet& set, std::uint8_t code, int g, int k) {
    if (!HasGlyph(set, code) || g < 0 || g >= set.Height || k < 0 || k >= set.Width)
        return false;
    const auto glyphSize = static_cast<std::size_t>(set.Width) * static_cast<std::size_t>(set.Height);
    // Glyphs follow each other row by row: in a 5 by 7 set, code FirstCode + 2 at g 3, k 4 is 2 *
    // 35 + 19 = 89.
    const std::size_t index = static_cast<std::size_t>(code - set.FirstCode) * glyphSize +
                              static_cast<std::size_t>(g * set.Width + k);
    return index < set.Size && set.Data[index] != 0;
}

} // namespace lcd
