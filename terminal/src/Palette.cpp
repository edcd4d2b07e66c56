// SPDX-License-Identifier: MIT
#include "term/Palette.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <string>

namespace term {

namespace {

// The steps are uneven, 95 and then 40 each, so the nearest level has to be searched for and can't
// be had by dividing.
constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

// The 16 base colours as most terminals start them; only used to decode, never chosen.
constexpr std::array<tk::TColor, 16> kBaseColors = {
    tk::RGB(0, 0, 0),       tk::RGB(205, 0, 0),   tk::RGB(0, 205, 0),   tk::RGB(205, 205, 0),
    tk::RGB(0, 0, 238),     tk::RGB(205, 0, 205), tk::RGB(0, 205, 205), tk::RGB(229, 229, 229),
    tk::RGB(127, 127, 127), tk::RGB(255, 0, 0),   tk::RGB(0, 255, 0),   tk::RGB(255, 255, 0),
    tk::RGB(92, 92, 255),   tk::RGB(255, 0, 255), tk::RGB(0, 255, 255), tk::RGB(255, 255, 255)};

// Squared and meant only for comparing: a difference of 10 in red and 20 in blue gives 500.
int Distance(tk::TColor a, tk::TColor b) {
    const int r = tk::GetRValue(a) - tk::GetRValue(b);
    const int g = tk::GetGValue(a) - tk::GetGValue(b);
    const int bl = tk::GetBValue(a) - tk::GetBValue(b);
    return r * r + g * g + bl * bl;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    // The casts are needed because std::tolower is undefined for negative values, which a plain
    // char may hold.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

TColorMode ColorModeFor(const char* colorterm) {
    // An unset variable and an unrecognised or empty value end the same way, in Palette256.
    if (colorterm == nullptr)
        return TColorMode::Palette256;
    const std::string_view value(colorterm);
    return EqualsIgnoringCase(value, "truecolor") || EqualsIgnoringCase(value, "24bit")
               ? TColorMode::TrueColor
               : TColorMode::Palette256;
}

TColorMode ColorModeFromEnvironment() {
    return ColorModeFor(std::getenv("COLORTERM"));
}

tk::TColor PaletteColor(std::uint8_t index) {
    if (index < 16)
        return kBaseColors[index];
    if (index < 232) {
        // The offset is read as three base 6 digits, red first. Index 110 gives 94, digits 2, 3
        // and 4, so the colour is 135, 175, 215.
        const int i = index - 16;
        return tk::RGB(static_cast<std::uint8_t>(kCubeLevels[static_cast<std::size_t>(i / 36)]),
                       static_cast<std::uint8_t>(kCubeLevels[static_cast<std::size_t>(i / 6 % 6)]),
                       static_cast<std::uint8_t>(kCubeLevels[static_cast<std::size_t>(i % 6)]));
    }
    // Runs from 8 at index 232 to 238 at index 255, so it has neither pure black nor pure white;
    // the cube supplies those.
    const auto grey = static_cast<std::uint8_t>(8 + 10 * (index - 232));
    return tk::RGB(grey, grey, grey);
}

std::uint8_t PaletteIndex(tk::TColor rgb) {
    // The squared distance adds up per channel and the cube holds every combination of its levels, so the
    // nearest cube entry takes the nearest level of each channel (the lower one on a tie, as a search in
    // index order would). The grey ramp is searched on its own; on a tie the cube entry, the lower index,
    // wins.
    auto nearestLevel = [](int value) {
        std::size_t best = 0;
        for (std::size_t i = 1; i < kCubeLevels.size(); ++i)
            if (std::abs(kCubeLevels[i] - value) < std::abs(kCubeLevels[best] - value))
                best = i;
        return static_cast<int>(best);
    };
    // Inverse of the digits in PaletteColor. For RGB 100,100,100 each level is 1, giving entry 59
    // at distance 75; the ramp's entry 241, grey 98, is at distance 12 and wins.
    const int cube = 16 + 36 * nearestLevel(tk::GetRValue(rgb)) + 6 * nearestLevel(tk::GetGValue(rgb)) +
                     nearestLevel(tk::GetBValue(rgb));
    int best = cube;
    int bestDistance = Distance(rgb, PaletteColor(static_cast<std::uint8_t>(cube)));
    for (int i = 232; i < 256; ++i) {
        const int d = Distance(rgb, PaletteColor(static_cast<std::uint8_t>(i)));
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    // Always 16 or above, since neither search looks at the base colours.
    return static_cast<std::uint8_t>(best);
}

std::uint8_t BaseColorIndex(tk::TColor rgb, int count) {
    std::size_t best = 0;
    // `count` limits the choice to the first entries and can't run past the table. Pure red gives
    // entry 9 out of 16 but entry 1 out of 8.
    for (std::size_t i = 1; i < static_cast<std::size_t>(count) && i < kBaseColors.size(); ++i)
        if (Distance(rgb, kBaseColors[i]) < Distance(rgb, kBaseColors[best]))
            best = i;
    return static_cast<std::uint8_t>(best);
}

std::uint8_t EntryFor(tk::TColor rgb, TColorMode mode) {
    switch (mode) {
    case TColorMode::Palette256:
        return PaletteIndex(rgb);
    case TColorMode::Palette16:
        return BaseColorIndex(rgb, 16);
    case TColorMode::Palette8:
        return BaseColorIndex(rgb, 8);
    case TColorMode::TrueColor:
    case TColorMode::None:
        break;
    }
    // Not a real entry but a filler for modes without a palette, so callers must check the mode
    // before they use or compare it.
    return 0;
}

// Applying it twice changes nothing: a palette colour is at distance 0 from its own entry, so
// colours already reduced can go through ColorSequence again.
tk::TColor ShownColor(tk::TColor rgb, TColorMode mode) {
    return mode == TColorMode::TrueColor || mode == TColorMode::None ? rgb
                                                                     : PaletteColor(EntryFor(rgb, mode));
}

std::string ColorSequence(tk::TColor rgb, TLayer layer, TColorMode mode) {
    const bool front = layer == TLayer::Foreground;
    // An empty string lets callers append the result without testing the mode.
    if (mode == TColorMode::None)
        return {};
    if (mode == TColorMode::Palette16 || mode == TColorMode::Palette8) {
        const int entry = EntryFor(rgb, mode);
        // Entries 0 to 7 use the codes from 30 or 40, and 8 to 15 the bright ones from 90 or 100.
        // Entry 9 becomes 91 as foreground and 101 as background.
        return "\x1b[" + std::to_string((entry < 8 ? (front ? 30 : 40) : (front ? 90 : 100)) + entry % 8) +
               'm';
    }
    std::string out = front ? "\x1b[38;" : "\x1b[48;";
    if (mode == TColorMode::TrueColor)
        out += "2;" + std::to_string(tk::GetRValue(rgb)) + ';' + std::to_string(tk::GetGValue(rgb)) + ';' +
               std::to_string(tk::GetBValue(rgb));
    else
        out += "5;" + std::to_string(PaletteIndex(rgb));
    out += 'm';
    return out;
}

} // namespace term
