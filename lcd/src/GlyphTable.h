// SPDX-License-Identifier: MIT
#pragma once

// Compile-time expansion of glyph tables written in row notation: each row of a glyph is one number
// with a bit per dot, the leftmost dot in bit W - 1. The sets store one byte per dot, so the rows are
// expanded here, most significant bit first.

#include <array>
#include <cstddef>
#include <cstdint>

namespace lcd {

template <int H> using GlyphRows = std::array<std::uint16_t, H>;

// One glyph of exactly H rows; a row with a bit beyond the glyph width does not compile.
template <int W, int H, class... R>
requires(sizeof...(R) == H && W > 0 && W <= 16) consteval GlyphRows<H> MakeGlyph(R... rows) {
    const long values[] = {static_cast<long>(rows)...};
    GlyphRows<H> glyph{};
    for (int g = 0; g < H; ++g) {
        if (values[g] < 0 || values[g] >= (1L << W))
            throw "glyph row wider than the glyph";
        glyph[static_cast<std::size_t>(g)] = static_cast<std::uint16_t>(values[g]);
    }
    return glyph;
}

template <int W, std::size_t H, std::size_t N>
consteval std::array<std::uint8_t, N * W * H> ExpandGlyphs(const std::array<std::uint16_t, H> (&glyphs)[N]) {
    std::array<std::uint8_t, N * W * H> dots{};
    std::size_t i = 0;
    for (const auto& glyph : glyphs)
        for (std::uint16_t row : glyph)
            for (int k = W - 1; k >= 0; --k)
                dots[i++] = static_cast<std::uint8_t>((row >> k) & 1u);
    return dots;
}

} // namespace lcd
