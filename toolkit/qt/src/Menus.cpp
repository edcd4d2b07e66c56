// SPDX-License-Identifier: MIT
#include "tkqt/Menus.h"

#include "tkqt/Application.h"
#include "tkqt/Text.h"

#include <algorithm>

namespace tkqt {

// Puts menu items and menus on top of Qt: a TMenuItem owns a QAction that its setters keep in
// step, and a trigger passes through Dispatch to Click and on to OnClick. TMenu::Add places that
// action in the menu's widget and records only a pointer to the item, which Notification drops
// when the item is removed. The main menu creates its bar on first use, the popup menu its QMenu
// at construction.
TMenuItem::TMenuItem(tk::TComponent* owner) : tk::TComponent(owner), action_(std::make_unique<QAction>()) {
    QObject::connect(action_.get(), &QAction::triggered, action_.get(), [this] {
        Dispatch([this] {
            // Qt flips a checkable action by itself; the mark is the handler's business.
            action_->setChecked(checked_);
            Click();
        });
    });
}

TMenuItem::~TMenuItem() = default;

void TMenuItem::SetCaption(std::string value) {
    caption_ = std::move(value);
    if (IsLine()) {
        action_->setSeparator(true);
        action_->setText(QString());
    } else {
        action_->setSeparator(false);
        action_->setText(ToQString(caption_));
    }
}

void TMenuItem::SetChecked(bool value) {
    // Kept apart from the action's own state, which Qt toggles on a trigger; the triggered handler
    // restores the mark from this value.
    checked_ = value;
    // An unchecked item shows no mark at all, a checked one a plain check mark.
    if (value) {
        action_->setCheckable(true);
        action_->setChecked(true);
    } else {
        action_->setChecked(false);
        action_->setCheckable(false);
    }
}

void TMenuItem::SetEnabled(bool value) {
    enabled_ = value;
    action_->setEnabled(value);
}

void TMenuItem::SetVisible(bool value) {
    visible_ = value;
    action_->setVisible(value);
}

void TMenuItem::Click() {
    if (OnClick)
        OnClick(*this);
}

void TMenu::Add(TMenuItem& item) {
    items_.push_back(&item);
    MenuWidget().addAction(&item.Action());
    FreeNotification(item);
}

void TMenu::Notification(tk::TComponent& component, tk::TOperation operation) {
    tk::TComponent::Notification(component, operation);
    // Matched by address: other components leave the list as it is, and an item added twice loses
    // both entries.
    if (operation == tk::TOperation::opRemove)
        items_.erase(std::remove(items_.begin(), items_.end(), &component), items_.end());
}

TMainMenu::TMainMenu(tk::TComponent* owner) : TMenu(owner) {}

TMainMenu::~TMainMenu() = default;

QMenuBar& TMainMenu::Bar() const {
    if (!bar_)
        bar_ = std::make_unique<OwnedWidget<QMenuBar>>(std::make_unique<QMenuBar>());
    return *bar_->get();
}

TPopupMenu::TPopupMenu(tk::TComponent* owner) : TMenu(owner), menu_(std::make_unique<QMenu>()) {}

TPopupMenu::~TPopupMenu() = default;

void TPopupMenu::Popup(int screenX, int screenY) {
    // popup() returns at once; the choice arrives later through the chosen action's triggered
    // signal.
    menu_->popup(QPoint(screenX, screenY));
}

} // namespace tkqt
