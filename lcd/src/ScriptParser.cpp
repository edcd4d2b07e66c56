// SPDX-License-Identifier: MIT
#include "lcd/ScriptParser.h"

#include "tk/AsciiText.h"
#include "tk/Conversions.h"

#include <algorithm>
#include <stdexcept>

namespace lcd {

namespace {

// A script line is trimmed of blanks and of every control byte, line ends and NULs among them.
bool IsBlankOrControl(char c) {
    // Plain char may be signed: without the cast a byte such as 0xE9 would be negative and count
    // as a control byte.
    return static_cast<unsigned char>(c) <= 32;
}

std::string_view TrimBlanksAndControls(std::string_view text) {
    return tk::TrimIf(text, IsBlankOrControl);
}

} // namespace

int CountOccurrences(std::string_view text, char character) {
    return static_cast<int>(std::count(text.begin(), text.end(), character));
}

// The trimmed text ahead of the first "("; a statement without one has an empty name.
std::string CommandName(std::string_view statement) {
    const std::size_t open = statement.find('(');
    if (open == std::string_view::npos)
        return {};
    return std::string(TrimBlanksAndControls(statement.substr(0, open)));
}

// The argument's place follows from the name's length and the first ")". For "horzscroll(-2);" the
// name takes 10 characters and ")" is the 14th, so 14 - 10 - 2 = 2 characters are read from index
// 11: "-2".
std::int32_t CommandArgument(std::string_view statement) {
    const std::ptrdiff_t wordLength = static_cast<std::ptrdiff_t>(CommandName(statement).size());
    const std::size_t close = statement.find(')');
    const std::ptrdiff_t closePosition =
        close == std::string_view::npos ? 0 : static_cast<std::ptrdiff_t>(close) + 1;
    // 1-based: the window starts at wordLength + 2 and is closePosition - wordLength - 2 long.
    const std::ptrdiff_t length = closePosition - wordLength - 2;
    const auto start = static_cast<std::size_t>(wordLength + 1);
    std::string_view text;
    // With no ")" or nothing between the parentheses the text stays empty, and StrToInt decides
    // what comes of it.
    if (length > 0 && start < statement.size())
        text = statement.substr(start, static_cast<std::size_t>(length));
    return tk::StrToInt(text);
}

void ParseCommandLine(std::string_view line, std::span<CommandRecord> records, std::uint8_t count) {
    // Checked before the first record is written, so a refused call leaves the records as they
    // were.
    if (count > records.size())
        throw std::out_of_range("ParseCommandLine: " + std::to_string(count) + " statements for " +
                                std::to_string(records.size()) + " records");
    // Drops the first and last character whatever they are. Shorter lines have nothing between
    // them, and size() - 2 would wrap round below two.
    const std::string lowered =
        tk::LowerAscii(line.size() < 3 ? std::string_view{} : line.substr(1, line.size() - 2));
    // `body` and each statement are views into `lowered`, which must outlive the loop.
    std::string_view body = TrimBlanksAndControls(lowered);
    for (std::size_t i = 0; i < count; ++i) {
        // A statement counts only up to its ";". Once none is left the statement is empty and the
        // body stops moving on.
        const std::size_t semicolon = body.find(';');
        const std::string_view statement = semicolon == std::string_view::npos
                                               ? std::string_view{}
                                               : TrimBlanksAndControls(body.substr(0, semicolon + 1));
        CommandRecord& record = records[i];
        record.Command = CommandName(statement).substr(0, MaxCommandLength);
        record.Argument = CommandArgument(statement);
        // The body starts with the statement, so this drops it up to and including its ";".
        body = TrimBlanksAndControls(body.substr(std::min(statement.size(), body.size())));
    }
}

} // namespace lcd
