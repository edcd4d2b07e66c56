// SPDX-License-Identifier: MIT
#include "tk/Messages.h"

#include <cstdio>
#include <iostream>

namespace tk {

namespace {
// Sends message boxes to the current service and maps buttons to modal results. The free functions
// go through MessageService::Current(), which reads one shared pointer that a ScopedMessageService
// replaces and later restores, so nested scopes must end in reverse order. One service prints
// escaped text to stderr; the other records each box and replays prepared answers. With no
// prepared answer, both reply with the first button.
MessageService*& CurrentService() {
    static StderrMessageService fallback;
    static MessageService* current = &fallback;
    return current;
}

TModalResult ResultOf(TMsgDlgBtn b) {
    switch (b) {
    case TMsgDlgBtn::mbYes:
        return TModalResult::mrYes;
    case TMsgDlgBtn::mbNo:
        return TModalResult::mrNo;
    case TMsgDlgBtn::mbOK:
        return TModalResult::mrOk;
    case TMsgDlgBtn::mbCancel:
        return TModalResult::mrCancel;
    case TMsgDlgBtn::mbAbort:
        return TModalResult::mrAbort;
    case TMsgDlgBtn::mbRetry:
        return TModalResult::mrRetry;
    case TMsgDlgBtn::mbIgnore:
        return TModalResult::mrIgnore;
    }
    // Reached only by a value outside the cases above, such as one made by a cast.
    return TModalResult::mrNone;
}

} // namespace

TModalResult FirstButton(const std::vector<TMsgDlgBtn>& buttons) {
    // An empty list has no front(), so it is answered as if OK had been offered.
    return buttons.empty() ? TModalResult::mrOk : ResultOf(buttons.front());
}

MessageService& MessageService::Current() {
    return *CurrentService();
}

ScopedMessageService::ScopedMessageService(MessageService& service) : previous_(CurrentService()) {
    // Only the address is kept, so the service must outlive this scope.
    CurrentService() = &service;
}
ScopedMessageService::~ScopedMessageService() {
    CurrentService() = previous_;
}

std::string EscapeBytes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\\') {
            // Doubling the backslash keeps a typed \x0a distinct from an escaped line feed byte.
            out += "\\\\";
        } else if (c >= 32 && c <= 126) {
            out += static_cast<char>(c);
        } else {
            // Four characters and the terminating null: byte 0xE9 becomes \xe9.
            char buf[5];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        }
    }
    return out;
}

TModalResult StderrMessageService::MessageDlg(std::string_view text, TMsgDlgType,
                                              const std::vector<TMsgDlgBtn>& buttons) {
    std::cerr << EscapeBytes(text) << '\n' << std::flush;
    return FirstButton(buttons);
}

void StderrMessageService::ShowError(std::string_view, std::string_view message) {
    std::cerr << EscapeBytes(message) << '\n' << std::flush;
}

TModalResult RecordingMessageService::MessageDlg(std::string_view text, TMsgDlgType type,
                                                 const std::vector<TMsgDlgBtn>& buttons) {
    Boxes.push_back({std::string(text), type, buttons, {}, false});
    // Prepared answers are used up from the front, one for each box.
    if (!Answers.empty()) {
        const TModalResult answer = Answers.front();
        Answers.erase(Answers.begin());
        return answer;
    }
    return FirstButton(buttons);
}

void RecordingMessageService::ShowError(std::string_view caption, std::string_view message) {
    Boxes.push_back(
        {std::string(message), TMsgDlgType::mtError, {TMsgDlgBtn::mbOK}, std::string(caption), true});
}

TModalResult MessageDlg(std::string_view text, TMsgDlgType type, const std::vector<TMsgDlgBtn>& buttons) {
    return MessageService::Current().MessageDlg(text, type, buttons);
}

void ShowErrorMessage(std::string_view text) {
    MessageDlg(text, TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
}

} // namespace tk
