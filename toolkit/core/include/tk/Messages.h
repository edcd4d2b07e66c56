// SPDX-License-Identifier: MIT
#pragma once

#include "tk/Export.h"

#include <string>
#include <string_view>
#include <vector>

namespace tk {

/// The icon of a message box.
enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
/// A button of a message box.
enum class TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore };
/// The button a message box was closed with.
enum class TModalResult { mrNone, mrOk, mrCancel, mrAbort, mrRetry, mrIgnore, mrYes, mrNo };

/// Modal message boxes and the application's error box. Qt boxes in the program, a recorder in tests,
/// standard error in the command-line tool.
class KELVOR_LCD_EXPORT MessageService {
public:
    virtual ~MessageService() = default;
    /// Shows a modal box with `text`, the icon of `type` and `buttons`; returns the button chosen.
    virtual TModalResult MessageDlg(std::string_view text, TMsgDlgType type,
                                    const std::vector<TMsgDlgBtn>& buttons) = 0;
    /// The toolkit's standard error box: error icon, OK, the application title as caption.
    virtual void ShowError(std::string_view caption, std::string_view message) = 0;

    /// The service in force; without one installed, boxes go to standard error (answered as OK).
    static MessageService& Current();
};

/// Puts a message service in force while it lives; the one before comes back at its end.
class KELVOR_LCD_EXPORT ScopedMessageService {
public:
    /// Puts `service` in force.
    explicit ScopedMessageService(MessageService& service);
    /// Puts the service before it back in force.
    ~ScopedMessageService();
    ScopedMessageService(const ScopedMessageService&) = delete;
    ScopedMessageService& operator=(const ScopedMessageService&) = delete;

private:
    MessageService* previous_;
};

/// Each box as one line of standard error holding exactly its text; bytes outside 32..126 are escaped as
/// \xhh. Every box is answered with its first button (OK for the usual box).
class KELVOR_LCD_EXPORT StderrMessageService : public MessageService {
public:
    TModalResult MessageDlg(std::string_view text, TMsgDlgType type,
                            const std::vector<TMsgDlgBtn>& buttons) override;
    void ShowError(std::string_view caption, std::string_view message) override;
};

/// Keeps every box for a test to look at and answers them from a queue (then with the first button).
class KELVOR_LCD_EXPORT RecordingMessageService : public MessageService {
public:
    /// One box as it was asked for.
    struct Box {
        std::string Text;                ///< the message
        TMsgDlgType Type;                ///< the icon
        std::vector<TMsgDlgBtn> Buttons; ///< the buttons offered
        std::string Caption;             ///< error boxes only
        bool IsErrorBox = false;         ///< shown through ShowError
    };
    TModalResult MessageDlg(std::string_view text, TMsgDlgType type,
                            const std::vector<TMsgDlgBtn>& buttons) override;
    void ShowError(std::string_view caption, std::string_view message) override;

    /// Every box shown, in order.
    std::vector<Box> Boxes;
    /// The answers the next boxes get, first first; once used up, a box gets its first button.
    std::vector<TModalResult> Answers;
};

/// The answer of a box closed with its first button (OK for a box without buttons): what a service that
/// asks nobody gives.
KELVOR_LCD_EXPORT TModalResult FirstButton(const std::vector<TMsgDlgBtn>& buttons);

/// MessageDlg of the service in force.
KELVOR_LCD_EXPORT TModalResult MessageDlg(std::string_view text, TMsgDlgType type,
                                          const std::vector<TMsgDlgBtn>& buttons);
/// A message box with the error icon and one OK button, as the control's refusals show.
KELVOR_LCD_EXPORT void ShowErrorMessage(std::string_view text);

/// Text with bytes outside 32..126, and the backslash, escaped (\\ and \xhh, lower-case hex).
KELVOR_LCD_EXPORT std::string EscapeBytes(std::string_view text);

} // namespace tk
