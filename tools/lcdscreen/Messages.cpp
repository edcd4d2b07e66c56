// SPDX-License-Identifier: MIT
#include "Messages.h"

#include "Text.h"

#include <cstdio>
#include <string>

namespace lcdscreen {

namespace {

void PrintLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

tk::TModalResult FirstButton(const std::vector<tk::TMsgDlgBtn>& buttons) {
    if (buttons.empty())
        return tk::TModalResult::mrOk;
    switch (buttons.front()) {
    case tk::TMsgDlgBtn::mbYes:
        return tk::TModalResult::mrYes;
    case tk::TMsgDlgBtn::mbNo:
        return tk::TModalResult::mrNo;
    case tk::TMsgDlgBtn::mbOK:
        return tk::TModalResult::mrOk;
    case tk::TMsgDlgBtn::mbCancel:
        return tk::TModalResult::mrCancel;
    case tk::TMsgDlgBtn::mbAbort:
        return tk::TModalResult::mrAbort;
    case tk::TMsgDlgBtn::mbRetry:
        return tk::TModalResult::mrRetry;
    case tk::TMsgDlgBtn::mbIgnore:
        return tk::TModalResult::mrIgnore;
    }
    return tk::TModalResult::mrNone;
}

} // namespace

tk::TModalResult ToolMessageService::MessageDlg(std::string_view text, tk::TMsgDlgType,
                                                const std::vector<tk::TMsgDlgBtn>& buttons) {
    PrintLine(CutMessage(tk::EscapeBytes(text)) + "\n");
    return FirstButton(buttons);
}

void ToolMessageService::ShowError(std::string_view, std::string_view message) {
    PrintLine(CutMessage(tk::EscapeBytes(message)) + "\n");
}

void PrintError(std::string_view message) {
    std::string line(message);
    for (char& c : line)
        if (c == '\n' || c == '\r')
            c = ' ';
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    PrintLine("lcdscreen: " + CutMessage(line) + "\n");
}

} // namespace lcdscreen
