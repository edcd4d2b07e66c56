// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lcdscreen {

// The most bytes an input file (script, form, lines file or standard input) may hold; a larger one is refused
// without reading past this.
inline constexpr std::size_t kMaxInputBytes = std::size_t{64} << 20;

// The most bytes of one message (escaped) that the tool prints; the rest is replaced by a mark saying how
// long the whole message was, so a message that repeats a huge argument cannot flood the output.
inline constexpr std::size_t kMaxShownMessageBytes = 4096;

// Command-line text: \xHH is the byte HH, \\ one backslash, every other byte itself. Throws UsageError for
// any other backslash sequence. With `utf8`, the other bytes are read as UTF-8 and each character becomes its
// Windows-1252 code (a character without one, or bytes that are no UTF-8, are a usage error).
std::string DecodeText(std::string_view text, bool utf8 = false);

// The lines of a text file: separated by LF, a CR before the LF dropped, a last line without LF kept.
std::vector<std::string> SplitTextLines(std::string_view content);

// The whole file, or standard input for "-"; throws UsageError when it cannot be read or holds more than
// kMaxInputBytes.
std::string ReadInputFile(const std::string& path);

// A name or text as it goes into a one-line message.
std::string Shown(std::string_view text);

// An escaped message as the tool prints it: cut after kMaxShownMessageBytes (never inside an escape) with
// "...[cut: N bytes in all]" after it.
std::string CutMessage(std::string_view escaped);

} // namespace lcdscreen
