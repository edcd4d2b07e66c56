// SPDX-License-Identifier: MIT
#pragma once

#include "tk/Color.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace term {

/// How colours are written to the terminal.
enum class TColorMode {
    /// The 256-colour palette (`ESC[38;5;Nm`), understood by nearly every terminal.
    Palette256,
    /// 24-bit colour (`ESC[38;2;R;G;Bm`), for terminals that say they have it.
    TrueColor,
    /// The 16 base colours, for terminals whose terminfo entry gives 16 (to 255).
    Palette16,
    /// The 8 base colours, for terminals whose terminfo entry gives 8 (to 15).
    Palette8,
    /// No colour at all (`NO_COLOR`, or a terminal without colours): lit and unlit dots differ by shape.
    None,
};

/// The mode a terminal announces through the value of `COLORTERM`: "truecolor" or "24bit" (any case) give
/// TrueColor, anything else (nothing set included, as `nullptr`) Palette256.
TColorMode ColorModeFor(const char* colorterm);

/// ColorModeFor the process's own `COLORTERM`. Callers that must not depend on the environment (tests)
/// pass a mode of their own to the drawing routines instead.
TColorMode ColorModeFromEnvironment();

/// The palette entry nearest to a plain $00BBGGRR colour, from the 6x6x6 colour cube (16 to 231) and the
/// grey ramp (232 to 255). The first 16 entries are left out: terminals let users change them.
std::uint8_t PaletteIndex(tk::TColor rgb);

/// The entry nearest to a plain colour among the first `count` (8 or 16) base colours, in their common
/// defaults: what a terminal of 8 or 16 colours can show.
std::uint8_t BaseColorIndex(tk::TColor rgb, int count);

/// The palette entry a mode writes for a colour: PaletteIndex in Palette256, BaseColorIndex in Palette16
/// and Palette8; 0 in the modes that write no entry.
std::uint8_t EntryFor(tk::TColor rgb, TColorMode mode);

/// The $00BBGGRR colour of a palette entry from 16 to 255 (as xterm defines them); entries below 16 give
/// their common default.
tk::TColor PaletteColor(std::uint8_t index);

/// What the terminal shows for a plain colour in this mode: the colour itself in TrueColor and None, the
/// colour of its palette entry in the others.
tk::TColor ShownColor(tk::TColor rgb, TColorMode mode);

enum class TLayer { Foreground, Background };

/// The SGR sequence that sets the foreground or background to a plain $00BBGGRR colour, in the form
/// nearly every terminal reads (`ESC[38;5;N`, `ESC[3N`/`ESC[9N`); empty in None. A terminal's own forms
/// come from its terminfo entry (term/Terminal.h).
std::string ColorSequence(tk::TColor rgb, TLayer layer, TColorMode mode);

} // namespace term
