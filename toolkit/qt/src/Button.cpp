// SPDX-License-Identifier: MIT
#include "tkqt/Application.h"
#include "tkqt/Controls.h"
#include "tkqt/Text.h"

#include <QPushButton>

namespace tkqt {

// --- TButton
// ------------------------------------------------------------------------------------------------

TButton::TButton(tk::TComponent* owner) : TControl(owner, std::make_unique<QPushButton>()) {
    QPushButton& button = Button();
    // Qt turns auto-default on for push buttons in a dialog; with it off, the choice is left to
    // SetDefault.
    button.setAutoDefault(false);
    button.setDefault(false);
    // The button is also the connection's context, so the connection ends with it. Dispatch keeps
    // an error from OnClick out of Qt's code.
    QObject::connect(&button, &QPushButton::clicked, &button, [this] { Dispatch([this] { Click(); }); });
}

QPushButton& TButton::Button() const {
    return static_cast<QPushButton&>(*Widget());
}

void TButton::SetCaption(std::string value) {
    caption_ = std::move(value);
    Button().setText(ToQString(caption_));
}

void TButton::SetDefault(bool value) {
    default_ = value;
    Button().setDefault(value);
}

} // namespace tkqt
