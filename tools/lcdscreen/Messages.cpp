// SPDX-License-Identifier: MIT
#include "Messages.h"

#include "Text.h"

#include <cstdio>
#include <string>

namespace lcdscreen {

namespace {

// Writes by length, so a zero byte inside the line does not end it.
void PrintLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

} // namespace

tk::TModalResult ToolMessageService::MessageDlg(std::string_view text, tk::TMsgDlgType,
                                                const std::vector<tk::TMsgDlgBtn>& buttons) {
    // Escaping comes before the cut, so the cut applies to the escaped text; the newline is added
    // last so that cutting cannot lose it.
    PrintLine(CutMessage(tk::EscapeBytes(text)) + "\n");
    return tk::FirstButton(buttons);
}

void ToolMessageService::ShowError(std::string_view, std::string_view message) {
    PrintLine(CutMessage(tk::EscapeBytes(message)) + "\n");
}

void PrintError(std::string_view message, std::string_view after) {
    std::string line(message);
    // Line breaks turn into blanks here instead of being escaped, and trailing blanks are dropped:
    // "a\nb\n" prints as "a b".
    for (char& c : line)
        if (c == '\n' || c == '\r')
            c = ' ';
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    PrintLine("lcdscreen: " + CutMessage(line) + std::string(after) + "\n");
}

} // namespace lcdscreen
