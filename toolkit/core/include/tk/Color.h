// SPDX-License-Identifier: MIT
#pragma once

#include "tk/Export.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tk {

/// A colour: $00BBGGRR (red in the low byte). A negative value ($FF000000 plus an index) names a system
/// colour, resolved through one table only where channels are needed; the canvas takes either kind.
using TColor = std::int32_t;

/// @name The named colours of the window toolkit
/// @{
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;

/// @}

/// The mark of a system colour; the low byte is the index in the system colour table.
inline constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000u);
/// @name System colours used by the controls
/// @{
inline constexpr TColor clWindow = clSystemColor | 5;
inline constexpr TColor clWindowText = clSystemColor | 8;
inline constexpr TColor clBtnFace = clSystemColor | 15;
inline constexpr TColor clBtnShadow = clSystemColor | 16;
inline constexpr TColor clBtnHighlight = clSystemColor | 20;
/// @}

/// Whether `c` names a system colour rather than an RGB value.
constexpr bool IsSystemColor(TColor c) {
    return c < 0;
}

/// The colour of the given red, green and blue channels.
constexpr TColor RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<TColor>(r | (g << 8) | (b << 16));
}
/// The red channel of an RGB colour (resolve a system colour with ColorToRGB first).
constexpr std::uint8_t GetRValue(TColor c) {
    return static_cast<std::uint8_t>(c & 0xFF);
}
/// The green channel of an RGB colour.
constexpr std::uint8_t GetGValue(TColor c) {
    return static_cast<std::uint8_t>((c >> 8) & 0xFF);
}
/// The blue channel of an RGB colour.
constexpr std::uint8_t GetBValue(TColor c) {
    return static_cast<std::uint8_t>((c >> 16) & 0xFF);
}

/// The plain $00BBGGRR value of a colour: system colours through the system colour table (an unknown index
/// gives black), any other value with its top byte dropped.
KELVOR_LCD_EXPORT TColor ColorToRGB(TColor c);

/// A pixel of a bitmap: a 0xFFRRGGBB word, the layout Qt's RGB32 images use, so a surface can be shown
/// without conversion.
using Pixel = std::uint32_t;
/// The pixel of an RGB colour (not a system colour).
constexpr Pixel RGBToPixel(TColor rgb) {
    return 0xFF000000u | (static_cast<Pixel>(GetRValue(rgb)) << 16) |
           (static_cast<Pixel>(GetGValue(rgb)) << 8) | GetBValue(rgb);
}
/// The pixel of any colour, system colours resolved.
inline Pixel ColorToPixel(TColor c) {
    return RGBToPixel(ColorToRGB(c));
}
/// The RGB colour of a pixel.
constexpr TColor PixelToRGB(Pixel p) {
    return RGB(static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
               static_cast<std::uint8_t>(p));
}

/// The name a form description writes for `c` ("clLime", "clBtnFace"); nullopt for a colour without one.
KELVOR_LCD_EXPORT std::optional<std::string> ColorToIdent(TColor c);
/// The colour a name stands for, its letters in any case; nullopt for no known name.
KELVOR_LCD_EXPORT std::optional<TColor> IdentToColor(std::string_view name);

} // namespace tk
