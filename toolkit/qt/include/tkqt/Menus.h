// SPDX-License-Identifier: MIT
#pragma once

#include "tk/Component.h"
#include "tkqt/Controls.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <memory>
#include <string>
#include <vector>

namespace tkqt {

enum class TMenuAnimation { maLeftToRight, maRightToLeft, maTopToBottom, maBottomToTop, maNone };

// One command of a menu over a QAction. Choosing it runs OnClick and changes nothing by itself: a check mark
// comes and goes only through Checked, and an unchecked item shows no mark. The caption "-" makes a
// separator;
// "&" marks the access key.
class TMenuItem : public tk::TComponent {
public:
    explicit TMenuItem(tk::TComponent* owner);
    ~TMenuItem() override;

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string value);
    bool Checked() const { return checked_; }
    void SetChecked(bool value);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    bool IsLine() const { return caption_ == "-"; }

    tk::TNotifyEvent OnClick;
    void Click();

    QAction& Action() const { return *action_; }

private:
    std::unique_ptr<QAction> action_;
    std::string caption_;
    bool checked_ = false;
    bool enabled_ = true;
    bool visible_ = true;
};

// The items of a menu, in order. The items belong to their owner, the menu only shows them.
class TMenu : public tk::TComponent {
public:
    using tk::TComponent::TComponent;

    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem& Items(int index) const { return *items_.at(static_cast<std::size_t>(index)); }
    void Add(TMenuItem& item);

    void Notification(tk::TComponent& component, tk::TOperation operation) override;

protected:
    virtual QWidget& MenuWidget() = 0;

private:
    std::vector<TMenuItem*> items_;
};

// The menu bar of a form; a form shows no bar while its main menu has no items.
class TMainMenu : public TMenu {
public:
    explicit TMainMenu(tk::TComponent* owner);
    ~TMainMenu() override;
    // Made when first asked for: a bar loads the style's icons, and a menu without items never shows one.
    QMenuBar& Bar() const;

protected:
    QWidget& MenuWidget() override { return Bar(); }

private:
    mutable std::unique_ptr<OwnedWidget<QMenuBar>> bar_; // the form's window holds it once it shows the bar
};

// A context menu: opened by a right-click in its form while AutoPopup is on.
class TPopupMenu : public TMenu {
public:
    explicit TPopupMenu(tk::TComponent* owner);
    ~TPopupMenu() override;

    bool AutoPopup() const { return autoPopup_; }
    void SetAutoPopup(bool value) { autoPopup_ = value; }
    // Kept for the form description; the menu opens as the style opens menus.
    TMenuAnimation MenuAnimation() const { return animation_; }
    void SetMenuAnimation(TMenuAnimation value) { animation_ = value; }

    // Opens the menu at a point on the screen and returns at once; a chosen item runs afterwards.
    void Popup(int screenX, int screenY);
    QMenu& Menu() const { return *menu_; }

protected:
    QWidget& MenuWidget() override { return *menu_; }

private:
    std::unique_ptr<QMenu> menu_;
    bool autoPopup_ = true;
    TMenuAnimation animation_ = TMenuAnimation::maNone;
};

} // namespace tkqt
