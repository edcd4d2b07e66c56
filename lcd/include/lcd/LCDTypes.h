// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <initializer_list>

namespace lcd {

// Published enumerations of the display control. Ordinals count from 0 in declaration order; the
// form description and the command-line tool spell the values exactly as here.

/// Character set and dot grid of a cell: 5 by 7, 7 by 9 or 9 by 12 dots.
enum class TDotMatrix : std::uint8_t { mat5x7, mat7x9, mat9x12 };

/// A side of the cell that gets one extra column or row of dots.
enum class TDotMatrixBorder : std::uint8_t { mbBottom, mbLeft, mbRight, mbTop };

/// Dot size: from PixelWidth and PixelHeight (pixCustom), or square dots of N pixels.
enum class TPixelSize : std::uint8_t {
    pixCustom,
    pix1x1,
    pix2x2,
    pix3x3,
    pix4x4,
    pix5x5,
    pix6x6,
    pix7x7,
    pix8x8,
    pix9x9,
    pix10x10,
    pix11x11,
    pix12x12,
    pix13x13,
    pix14x14,
    pix15x15,
    pix16x16
};

/// Square dots; square unlit and round lit glyph dots; round dots.
enum class TPixelShape : std::uint8_t { psSquare, psShaped, psRound };

/// Style of the one-pixel frame.
enum class TLCDBorder : std::uint8_t { bsRaised, bsLowered, bsSingle, bsNone };

/// Lines padded and scrolled each on its own, or all to one common width.
enum class THorzScrollMode : std::uint8_t { smIndependant, smDependant };

/// Text attributes that the control codes switch.
enum class TSpecialEffect : std::uint8_t { spBlinking, spInverse };

/// A one-byte set: bit n stands for the element with ordinal n.
template <class E> class TSmallSet {
public:
    /// The empty set.
    constexpr TSmallSet() = default;
    /// The set of the given elements.
    constexpr TSmallSet(std::initializer_list<E> elements) {
        for (E e : elements)
            bits_ |= Bit(e);
    }
    /// The set whose bits are `bits`.
    static constexpr TSmallSet FromBits(std::uint8_t bits) {
        TSmallSet s;
        s.bits_ = bits;
        return s;
    }
    constexpr bool Contains(E e) const { return (bits_ & Bit(e)) != 0; }                ///< Whether e is in.
    constexpr void Include(E e) { bits_ = static_cast<std::uint8_t>(bits_ | Bit(e)); }  ///< Puts e in.
    constexpr void Exclude(E e) { bits_ = static_cast<std::uint8_t>(bits_ & ~Bit(e)); } ///< Takes e out.
    constexpr std::uint8_t Bits() const { return bits_; } ///< The set as its byte.
    constexpr bool Empty() const { return bits_ == 0; }   ///< Whether nothing is in.
    friend constexpr bool operator==(TSmallSet, TSmallSet) = default;

private:
    static constexpr std::uint8_t Bit(E e) {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(e));
    }
    std::uint8_t bits_ = 0;
};

using TDotMatrixBorders = TSmallSet<TDotMatrixBorder>; ///< Sides with border dots.
using TSpecialEffects = TSmallSet<TSpecialEffect>;     ///< Attributes the control honours.

} // namespace lcd
