// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// Character codes of the display text that have a fixed meaning.
namespace lcd::code {

inline constexpr std::uint8_t InverseOn = 10;
inline constexpr std::uint8_t InverseOff = 11;
inline constexpr std::uint8_t BlinkOn = 12;
inline constexpr std::uint8_t BlinkOff = 13;
// Attribute control codes run from here to LastControl; they take no cell, and those after BlinkOff do
// nothing else.
inline constexpr std::uint8_t FirstControl = InverseOn;
inline constexpr std::uint8_t LastControl = 20;
// The empty cell: the base cell alone.
inline constexpr std::uint8_t Blank = 32;
// The full cell: every dot lit, whatever the attributes.
inline constexpr std::uint8_t FullCell = 255;

constexpr bool IsControl(std::uint8_t c) {
    return c >= FirstControl && c <= LastControl;
}

// A code as the byte a line holds.
constexpr char Char(std::uint8_t c) {
    return static_cast<char>(c);
}

} // namespace lcd::code
