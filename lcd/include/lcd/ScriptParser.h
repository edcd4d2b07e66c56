// SPDX-License-Identifier: MIT
#pragma once

/// @file
/// Not part of the installed library: the animation engine parses with it inside the library, and the
/// tool's lint links it from the internal static library kelvor_lcd_internal.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace lcd {

/// One parsed statement of an animation script line.
struct CommandRecord {
    /// The command word, lowered, at most 25 characters.
    std::string Command;
    std::int32_t Argument = 0; ///< The integer between the parentheses.

    friend bool operator==(const CommandRecord&, const CommandRecord&) = default;
};

/// The longest command word a record keeps; longer words are cut and so match no command.
inline constexpr std::size_t MaxCommandLength = 25;

/// How many times `character` occurs in `text`.
int CountOccurrences(std::string_view text, char character);

/// The characters before the first "(" of the statement, trimmed of codes 0 to 32; empty without a "(".
std::string CommandName(std::string_view statement);

/// The integer of a statement. The argument text is the window that starts one character after the length of
/// the trimmed command word and ends before the first ")", so it lies between the parentheses only when "("
/// follows the word directly. Throws tk::EConvertError when the text is no integer (an empty text included).
std::int32_t CommandArgument(std::string_view statement);

/// Fills the first `count` records from a script line: the first and last characters are delimiters and are
/// dropped unread, letters A to Z are lowered, and each statement runs up to and including its ";". The
/// caller passes CountOccurrences(line, ';') as an 8-bit count and room for that many records. Stops with
/// the tk::EConvertError of the first statement whose argument is no integer; std::out_of_range when the
/// records cannot hold `count`.
void ParseCommandLine(std::string_view line, std::span<CommandRecord> records, std::uint8_t count);

} // namespace lcd
