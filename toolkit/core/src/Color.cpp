// SPDX-License-Identifier: MIT
#include "tk/Color.h"

#include "tk/AsciiText.h"

#include <algorithm>
#include <array>

namespace tk {

namespace {

// The classic values of the system colours, by index.
constexpr std::array<TColor, 31> kSystemColors = {
    RGB(192, 192, 192), // 0 scroll bar
    RGB(0, 128, 128),   // 1 background (desktop)
    RGB(0, 0, 128),     // 2 active caption
    RGB(128, 128, 128), // 3 inactive caption
    RGB(192, 192, 192), // 4 menu
    RGB(255, 255, 255), // 5 window
    RGB(0, 0, 0),       // 6 window frame
    RGB(0, 0, 0),       // 7 menu text
    RGB(0, 0, 0),       // 8 window text
    RGB(255, 255, 255), // 9 caption text
    RGB(192, 192, 192), // 10 active border
    RGB(192, 192, 192), // 11 inactive border
    RGB(128, 128, 128), // 12 application workspace
    RGB(0, 0, 128),     // 13 highlight
    RGB(255, 255, 255), // 14 highlight text
    RGB(192, 192, 192), // 15 button face
    RGB(128, 128, 128), // 16 button shadow
    RGB(128, 128, 128), // 17 grey text
    RGB(0, 0, 0),       // 18 button text
    RGB(192, 192, 192), // 19 inactive caption text
    RGB(255, 255, 255), // 20 button highlight
    RGB(0, 0, 0),       // 21 3D dark shadow
    RGB(223, 223, 223), // 22 3D light
    RGB(0, 0, 0),       // 23 info text
    RGB(255, 255, 225), // 24 info background
    RGB(192, 192, 192), // 25 (unused)
    RGB(0, 0, 255),     // 26 hot light
    RGB(16, 132, 208),  // 27 gradient active caption
    RGB(181, 181, 181), // 28 gradient inactive caption
    RGB(0, 0, 128),     // 29 menu highlight
    RGB(192, 192, 192), // 30 menu bar
};

struct NamedColor {
    TColor value;
    const char* name;
};

constexpr std::array<NamedColor, 21> kNames = {{
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnHighlight, "clBtnHighlight"},
    {clWindowText, "clWindowText"},
    {clWindow, "clWindow"},
}};

} // namespace

TColor ColorToRGB(TColor c) {
    if (IsSystemColor(c)) {
        const auto index = static_cast<std::size_t>(c & 0xFF);
        return index < kSystemColors.size() ? kSystemColors[index] : clBlack;
    }
    return c & 0x00FFFFFF;
}

std::optional<std::string> ColorToIdent(TColor c) {
    for (const auto& n : kNames)
        if (n.value == c)
            return std::string(n.name);
    return std::nullopt;
}

std::optional<TColor> IdentToColor(std::string_view name) {
    for (const auto& n : kNames)
        if (EqualsNoCase(n.name, name))
            return n.value;
    return std::nullopt;
}

} // namespace tk
