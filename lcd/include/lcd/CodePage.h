// SPDX-License-Identifier: MIT
#pragma once

#include "tk/Export.h"

#include <cstdint>
#include <optional>

/// @file
/// The code page of the control's character codes above 127: Windows-1252.

namespace lcd {

/// The character code of a Unicode character in Windows-1252, or nothing where the code page has none
/// (the five codes it leaves free, 0x81, 0x8D, 0x8F, 0x90 and 0x9D, stand for no character).
KELVOR_LCD_EXPORT std::optional<std::uint8_t> Windows1252Code(char32_t character);

/// The Unicode character of a code in Windows-1252, or nothing for the five codes it leaves free.
KELVOR_LCD_EXPORT std::optional<char32_t> Windows1252Character(std::uint8_t code);

} // namespace lcd
