// SPDX-License-Identifier: MIT
#pragma once

#include "tk/Messages.h"

namespace lcdscreen {

// Every message box, and every error box, as one line of standard error holding exactly its text, escaped as
// the trace escapes bytes and cut as CutMessage cuts; each box is answered with its first button (OK).
class ToolMessageService : public tk::MessageService {
public:
    tk::TModalResult MessageDlg(std::string_view text, tk::TMsgDlgType type,
                                const std::vector<tk::TMsgDlgBtn>& buttons) override;
    void ShowError(std::string_view caption, std::string_view message) override;
};

// One line "lcdscreen: MESSAGE" on standard error, the message cut as CutMessage cuts; `after` follows it
// whole.
void PrintError(std::string_view message, std::string_view after = {});

} // namespace lcdscreen
