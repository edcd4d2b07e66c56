// SPDX-License-Identifier: MIT
#pragma once

#include "term/Palette.h"

#include <string>

namespace term {

/// What a terminal can do, read from its terminfo entry. The strings are the entry's own, with padding
/// (`$<N>`) taken out; an empty string means the entry lacks that capability.
struct TCapabilities {
    bool Known = false;          ///< an entry was found for the name
    int Colors = 0;              ///< the entry's `colors`; 0 when it has none
    std::string CursorAddress;   ///< `cup`, with parameters: use MoveTo
    std::string EnterScreen;     ///< `smcup`: the alternate screen
    std::string ExitScreen;      ///< `rmcup`
    std::string HideCursor;      ///< `civis`
    std::string ShowCursor;      ///< `cnorm`
    std::string ResetAttributes; ///< `sgr0`
    std::string ClearScreen;     ///< `clear`: cleared, cursor at the top left
    std::string ClearToEnd;      ///< `ed`: from the cursor to the end of the screen
    std::string ClearLineToEnd;  ///< `el`
    std::string CursorUp;        ///< `cuu`, with a parameter: use Up
    std::string CursorDown1;     ///< `cud1`: one line down (a line feed on most terminals)
    std::string CursorLeft1;     ///< `cub1`: one column left
    std::string SetForeground;   ///< `setaf`, with a parameter: use Foreground
    std::string SetBackground;   ///< `setab`

    bool CanAddress() const { return !CursorAddress.empty(); }
    /// The cursor to a line and column counted from 0.
    std::string MoveTo(int row, int column) const;
    /// The cursor `count` lines up (nothing for 0).
    std::string Up(int count) const;
    /// The SGR sequence of a palette entry as foreground or background.
    std::string Foreground(int entry) const;
    std::string Background(int entry) const;
};

/// The entry of the terminal type `name` (a value of TERM); an unknown or empty name (or nullptr) gives
/// Known false and no capabilities, as for a terminal that can do nothing but print.
TCapabilities ReadTerminfo(const char* name);

/// The environment a drawing depends on. Tests pass their own; FromEnvironment reads the process's.
struct TEnvironment {
    const char* Term = nullptr;      ///< TERM
    const char* ColorTerm = nullptr; ///< COLORTERM
    const char* NoColor = nullptr;   ///< NO_COLOR
    bool Utf8 = true;                ///< the locale's character set is UTF-8

    /// TERM, COLORTERM and NO_COLOR, and the character set (`nl_langinfo(CODESET)`) of the locale that
    /// LC_ALL, LC_CTYPE and LANG name.
    static TEnvironment FromProcess();
};

/// How to draw on one terminal: its capabilities, its colours and its character set.
struct TTerminalProfile {
    TCapabilities Capabilities;
    /// TrueColor when COLORTERM says so and the terminal has colours at all; else the entry's own count
    /// (256, 16 or 8 and up); None below 8 colours or when NO_COLOR is set to a non-empty value.
    TColorMode Colors = TColorMode::Palette256;
    bool Utf8 = true;

    /// The terminal can be redrawn in place: it addresses the cursor.
    bool Live() const { return Capabilities.CanAddress(); }
    /// The SGR sequence of a colour in this profile's mode, in the terminal's own form.
    std::string ColorSequence(tk::TColor rgb, TLayer layer) const;
};

TTerminalProfile ProfileFor(const TEnvironment& environment);

} // namespace term
