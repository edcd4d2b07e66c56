#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lcdscreen {

// Command-line text: \xHH is the byte HH, \\ one backslash, every other byte itself. Throws UsageError for
// any other backslash sequence.
std::string DecodeText(std::string_view text);

// The lines of a text file: separated by LF, a CR before the LF dropped, a last line without LF kept.
std::vector<std::string> SplitTextLines(std::string_view content);

// The whole file; throws UsageError when it cannot be read.
std::string ReadInputFile(const std::string& path);

// A name or text as it goes into a one-line message.
std::string Shown(std::string_view text);

} // namespace lcdscreen
