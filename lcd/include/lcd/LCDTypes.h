#pragma once

#include <cstdint>
#include <initializer_list>

namespace lcd {

// Published enumerations of the display control. Ordinals count from 0 in declaration order; the
// form description and the command-line tool spell the values exactly as here.

enum class TDotMatrix : std::uint8_t { mat5x7, mat7x9, mat9x12 };

enum class TDotMatrixBorder : std::uint8_t { mbBottom, mbLeft, mbRight, mbTop };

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

enum class TPixelShape : std::uint8_t { psSquare, psShaped, psRound };

enum class TLCDBorder : std::uint8_t { bsRaised, bsLowered, bsSingle, bsNone };

enum class THorzScrollMode : std::uint8_t { smIndependant, smDependant };

enum class TSpecialEffect : std::uint8_t { spBlinking, spInverse };

// A one-byte set: bit n stands for the element with ordinal n.
template <class E> class TSmallSet {
public:
    constexpr TSmallSet() = default;
    constexpr TSmallSet(std::initializer_list<E> elements) {
        for (E e : elements)
            bits_ |= Bit(e);
    }
    static constexpr TSmallSet FromBits(std::uint8_t bits) {
        TSmallSet s;
        s.bits_ = bits;
        return s;
    }
    constexpr bool Contains(E e) const { return (bits_ & Bit(e)) != 0; }
    constexpr void Include(E e) { bits_ = static_cast<std::uint8_t>(bits_ | Bit(e)); }
    constexpr void Exclude(E e) { bits_ = static_cast<std::uint8_t>(bits_ & ~Bit(e)); }
    constexpr std::uint8_t Bits() const { return bits_; }
    constexpr bool Empty() const { return bits_ == 0; }
    friend constexpr bool operator==(TSmallSet, TSmallSet) = default;

private:
    static constexpr std::uint8_t Bit(E e) {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(e));
    }
    std::uint8_t bits_ = 0;
};

using TDotMatrixBorders = TSmallSet<TDotMatrixBorder>;
using TSpecialEffects = TSmallSet<TSpecialEffect>;

} // namespace lcd
